#include "platform/error/ErrorReason.h"

#include "platform/log/Redact.h"

#include <algorithm>
#include <cctype>

namespace molvan {

namespace {

bool isSchemeCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool endsUrl(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

// Every "scheme://..." in the text loses what follows its path: the query and the fragment.
std::string withoutUrlQueries(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t marker = text.find("://", at);
        if (marker == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        std::size_t start = marker;
        while (start > at && isSchemeCharacter(text[start - 1]))
            --start;
        std::size_t end = marker + 3;
        while (end < text.size() && !endsUrl(text[end]))
            ++end;
        std::string_view url = text.substr(start, end - start);
        // The query and fragment go; closing punctuation written after the URL stays.
        if (const std::size_t cut = url.find_first_of("?#"); cut != std::string_view::npos) {
            std::size_t tail = url.size();
            while (tail > cut && (url[tail - 1] == ')' || url[tail - 1] == ']' || url[tail - 1] == ',' || url[tail - 1] == '.'))
                --tail;
            out.append(text.substr(at, start - at));
            out.append(url.substr(0, cut));
            out.append(url.substr(tail));
        } else {
            out.append(text.substr(at, end - at));
        }
        at = end;
    }
    return out;
}

std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Cut at a character boundary of UTF-8 text.
std::string shortened(std::string text)
{
    if (text.size() <= ErrorReason::maxLength)
        return text;
    std::size_t cut = ErrorReason::maxLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text + "...";
}

// "Data missing" and "Sign-in was cancelled", not "HTTP 503", "GraphQL" or "I".
bool startsWithSentenceCapital(const std::string& text)
{
    if (text.empty() || !std::isupper(static_cast<unsigned char>(text[0])))
        return false;
    std::size_t end = 1;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
        if (std::isupper(static_cast<unsigned char>(text[end])))
            return false;
        ++end;
    }
    return end > 1;
}

} // namespace

std::string ErrorReason::of(std::string_view what, const Error& error, const std::vector<std::string>& secrets)
{
    std::string why = error.readableReason();
    if (why.empty())
        why = "no reason given";
    if (what.empty())
        return safe(why, secrets);
    // "payload request failed: the custom environment ...", but "approval failed: HTTP 503" and
    // "GraphQL errors": only a capital that merely starts a sentence goes.
    if (startsWithSentenceCapital(why))
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    return safe(std::string(what) + " failed: " + why, secrets);
}

std::string ErrorReason::safe(std::string_view text, const std::vector<std::string>& secrets)
{
    std::string out = withoutUrlQueries(oneLine(text));
    for (const auto& secret : secrets) {
        if (secret.empty())
            continue;
        const std::string masked = redact::token(secret);
        for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + masked.size()))
            out.replace(at, secret.size(), masked);
    }
    return shortened(redact::text(out));
}

} // namespace molvan
