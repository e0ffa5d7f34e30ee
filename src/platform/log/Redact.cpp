#include "platform/log/Redact.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <vector>

namespace molvan::redact {

namespace {

constexpr std::size_t minimumRememberedLength = 8;

struct Registry {
    std::mutex mutex;
    std::vector<std::string> secrets; // longest first, so a secret containing another is masked whole
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::string normalizedName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_' || c == '.' || c == ' ')
            continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool contains(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Replaces the value of every secret "name=value" item of an '&'-separated list.
std::string redactItems(std::string_view items, bool* sawEuat = nullptr)
{
    std::string out;
    std::size_t start = 0;
    while (start <= items.size()) {
        auto end = items.find('&', start);
        if (end == std::string_view::npos)
            end = items.size();
        auto item = items.substr(start, end - start);
        auto eq = item.find('=');
        auto name = item.substr(0, eq);
        if (sawEuat && normalizedName(name) == "euat")
            *sawEuat = true;
        if (eq != std::string_view::npos && isSecretName(name) && normalizedName(name) != "euat") {
            out += name;
            out += '=';
            out += token(item.substr(eq + 1));
        } else {
            out += item;
        }
        if (end == items.size())
            break;
        out += '&';
        start = end + 1;
    }
    return out;
}

std::string replaceAll(std::string text, std::string_view what, std::string_view with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
    return text;
}

QString redactedQ(const QString& secret)
{
    return QString::fromStdString(token(secret.toStdString()));
}

// Applies `fn` to every match of `re`, replacing the match with what it returns.
template<typename Fn>
QString substitute(const QString& input, const QRegularExpression& re, Fn fn)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(input);
    bool any = false;
    while (it.hasNext()) {
        auto m = it.next();
        any = true;
        out += QStringView(input).mid(last, m.capturedStart() - last);
        out += fn(m);
        last = m.capturedEnd();
    }
    if (!any)
        return input;
    out += QStringView(input).mid(last);
    return out;
}

} // namespace

std::string token(std::string_view secret)
{
    if (secret.empty())
        return {};
    auto digest = QCryptographicHash::hash(QByteArray(secret.data(), static_cast<qsizetype>(secret.size())),
        QCryptographicHash::Sha256);
    return "<redacted:" + digest.toHex().left(6).toStdString() + ">";
}

void remember(std::string_view secret)
{
    if (secret.size() < minimumRememberedLength)
        return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.secrets.begin(), r.secrets.end(), secret) != r.secrets.end())
        return;
    r.secrets.emplace_back(secret);
    std::stable_sort(r.secrets.begin(), r.secrets.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void prepare()
{
    (void)registry();
}

void forgetAll()
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.secrets.clear();
}

bool isSecretName(std::string_view name)
{
    const auto n = normalizedName(name);
    if (n.empty())
        return false;
    // The pay token ("token", "checkoutToken") names the order, not the buyer; it is not a credential.
    static constexpr std::string_view orderTokens[] = { "token", "paytoken", "ectoken", "checkouttoken" };
    for (auto order : orderTokens)
        if (n == order)
            return false;
    static constexpr std::string_view exact[] = { "key", "sig", "signature", "lsat", "code", "pwd" };
    for (auto e : exact)
        if (n == e)
            return true;
    static constexpr std::string_view parts[] = { "euat", "auth", "secret", "password", "passwd", "apikey",
        "cookie", "credential", "privatekey", "sessionkey" };
    for (auto p : parts)
        if (contains(n, p))
            return true;
    return endsWith(n, "token");
}

std::string url(const QUrl& u)
{
    return url(u.toString().toStdString());
}

std::string url(std::string_view text)
{
    std::string_view rest = text;
    std::string fragmentPart;
    bool hasFragment = false;
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        fragmentPart = std::string(rest.substr(hash + 1));
        hasFragment = true;
        rest = rest.substr(0, hash);
    }
    std::string queryPart;
    bool hasQuery = false;
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        queryPart = std::string(rest.substr(q + 1));
        hasQuery = true;
        rest = rest.substr(0, q);
    }

    std::string out;
    // A password in the authority ("scheme://user:password@host") never prints.
    if (auto scheme = rest.find("://"); scheme != std::string_view::npos) {
        auto authorityStart = scheme + 3;
        auto authorityEnd = rest.find('/', authorityStart);
        auto authority = rest.substr(authorityStart,
            authorityEnd == std::string_view::npos ? std::string_view::npos : authorityEnd - authorityStart);
        auto at = authority.rfind('@');
        auto colon = authority.find(':');
        if (at != std::string_view::npos && colon != std::string_view::npos && colon < at) {
            out += rest.substr(0, authorityStart + colon + 1);
            out += token(authority.substr(colon + 1, at - colon - 1));
            out += rest.substr(authorityStart + at);
        } else {
            out += rest;
        }
    } else {
        out += rest;
    }

    bool sawEuat = false;
    if (hasQuery) {
        out += '?';
        out += redactItems(queryPart, &sawEuat);
    }
    if (hasFragment) {
        out += '#';
        if (sawEuat)
            out += token(fragmentPart); // the fragment is the buyer's access token itself
        else if (fragmentPart.find('=') != std::string::npos)
            out += redactItems(fragmentPart);
        else
            out += fragmentPart;
    }
    return out;
}

std::string header(std::string_view name, std::string_view value)
{
    return isSecretName(name) ? token(value) : std::string(value);
}

std::string text(std::string_view input)
{
    std::string plain(input);
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        for (const auto& secret : r.secrets)
            if (plain.find(secret) != std::string::npos)
                plain = replaceAll(std::move(plain), secret, token(secret));
    }

    // Patterns are compiled once per thread: matching shares no state across threads that way.
    thread_local const QRegularExpression euatFragment(QStringLiteral(R"((euat=[^&#\s]*#)([^\s"'<>]+))"));
    thread_local const QRegularExpression scheme(
        QStringLiteral(R"(\b(Bearer|Basic|Token)(\s+)([A-Za-z0-9._~+/=-]{4,}))"),
        QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression quotedPair(
        QStringLiteral(R"_(("|\\")([A-Za-z0-9_.-]+)\1(\s*:\s*)("|\\")((?:[^"\\]|\\(?!"))*)\4)_"));
    thread_local const QRegularExpression equalsPair(QStringLiteral(R"(([A-Za-z0-9_.-]+)=([^&\s#"',;]+))"));
    thread_local const QRegularExpression headerLine(
        QStringLiteral(R"((^|\n)([ \t]*)([A-Za-z0-9_-]+)(:[ \t]*)([^\r\n]+))"));
    thread_local const QRegularExpression digits(QStringLiteral(R"((?<!\w|\d\.)\d(?:[ -]?\d){11,18}+(?!\w|\.\d))"));
    thread_local const QRegularExpression email(
        QStringLiteral(R"([A-Za-z0-9._%+-]+@([A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}))"));

    // Cheap checks first: most lines hold none of what the patterns look for.
    const bool hasEquals = plain.find('=') != std::string::npos;
    const bool hasColon = plain.find(':') != std::string::npos;
    const bool hasQuote = plain.find('"') != std::string::npos;
    const bool hasAt = plain.find('@') != std::string::npos;
    const auto digitCount = std::count_if(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool hasScheme = [&] {
        std::string lower(plain.size(), '\0');
        std::transform(plain.begin(), plain.end(), lower.begin(),
            [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        return lower.find("bearer") != std::string::npos || lower.find("basic") != std::string::npos
            || lower.find("token") != std::string::npos;
    }();
    if (!hasEquals && !hasColon && !hasAt && !hasScheme && digitCount < 12)
        return plain;

    QString s = QString::fromStdString(plain);

    if (hasEquals)
        s = substitute(s, euatFragment, [](const QRegularExpressionMatch& m) {
        return m.captured(1) + (m.captured(2).startsWith(QStringLiteral("<redacted")) ? m.captured(2) : redactedQ(m.captured(2)));
    });
    if (hasScheme)
        s = substitute(s, scheme, [](const QRegularExpressionMatch& m) {
        return m.captured(1) + m.captured(2) + redactedQ(m.captured(3));
    });
    if (hasQuote && hasColon)
        s = substitute(s, quotedPair, [](const QRegularExpressionMatch& m) {
        if (!isSecretName(m.captured(2).toStdString()) || m.captured(5).isEmpty())
            return m.captured(0);
        return m.captured(1) + m.captured(2) + m.captured(1) + m.captured(3) + m.captured(4) + redactedQ(m.captured(5))
            + m.captured(4);
    });
    if (hasEquals)
        s = substitute(s, equalsPair, [](const QRegularExpressionMatch& m) {
        const auto name = m.captured(1).toStdString();
        if (!isSecretName(name) || normalizedName(name) == "euat" || m.captured(2).startsWith(QStringLiteral("<redacted")))
            return m.captured(0);
        return m.captured(1) + QLatin1Char('=') + redactedQ(m.captured(2));
    });
    if (hasColon)
        s = substitute(s, headerLine, [](const QRegularExpressionMatch& m) {
        if (!isSecretName(m.captured(3).toStdString()) || m.captured(5).startsWith(QStringLiteral("<redacted")))
            return m.captured(0);
        return m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4) + redactedQ(m.captured(5));
    });
    if (digitCount >= 12)
        s = substitute(s, digits, [](const QRegularExpressionMatch& m) {
        QString all = m.captured(0);
        QString onlyDigits;
        for (auto c : all)
            if (c.isDigit())
                onlyDigits += c;
        return QString(onlyDigits.size() - 4, QLatin1Char('*')) + onlyDigits.right(4);
    });
    if (hasAt)
        s = substitute(s, email, [](const QRegularExpressionMatch& m) { return QStringLiteral("***@") + m.captured(1); });
    return s.toStdString();
}

} // namespace molvan::redact
