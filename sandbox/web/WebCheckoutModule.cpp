#include "web/WebCheckoutModule.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvan::sandbox {

namespace {

std::string htmlEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string encode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    return out;
}

// The approval link carries the page's own items on.
std::string approveTarget(const httplib::Request& req)
{
    std::string target = "/checkoutnow/approve?token=" + encode(req.get_param_value("token")) + "&redirect_uri="
        + encode(req.get_param_value("redirect_uri"));
    for (const char* name : {"return_uri", "ba_token"}) {
        if (req.has_param(name))
            target += std::string("&") + name + "=" + encode(req.get_param_value(name));
    }
    return target;
}

// The pages' look: the sheet's colours, light, and dark where the reader prefers it.
constexpr std::string_view lightStyle
    = "body { margin: 0; padding: 16px; font-family: sans-serif; background: #ffffff; color: #000000; } a { color: #0070ba; }";
constexpr std::string_view darkStyle = "body { background: #2b2e2e; color: #ffffff; } a { color: #1a8ad4; }";

// The look the reader asked for with the colour-scheme hint ("light" or "dark", quoted), when it did: an
// app's web view sends it for the look the app shows, which its engine's own preference may not follow.
std::optional<std::string_view> askedLook(const httplib::Request& req)
{
    const std::string hint = req.get_header_value("Sec-CH-Prefers-Color-Scheme");
    if (hint == "\"dark\"" || hint == "dark")
        return "dark";
    if (hint == "\"light\"" || hint == "light")
        return "light";
    return std::nullopt;
}

// A page in the reader's look: without a hint the stylesheet leaves it to prefers-color-scheme; with one
// it is the look asked for.
void page(const httplib::Request& req, httplib::Response& res, int status, const std::string& title, const std::string& body,
    const std::string& head = {})
{
    const auto look = askedLook(req);
    std::string style = "<meta name=\"color-scheme\" content=\"" + std::string(look.value_or("light dark")) + "\"><style>"
        + std::string(lightStyle);
    if (!look)
        style += " @media (prefers-color-scheme: dark) { " + std::string(darkStyle) + " }";
    else if (*look == "dark")
        style += " " + std::string(darkStyle);
    style += "</style>";
    res.status = status;
    res.set_header("Vary", "Sec-CH-Prefers-Color-Scheme");
    res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) + "</title>" + style
            + head + "</head><body>" + body + "</body></html>",
        "text/html; charset=utf-8");
}

} // namespace

void WebCheckoutModule::registerRoutes(Router& router)
{
    auto operation = [](std::string name) {
        return RouteOptions{.recorded = true, .operationOf = [name](const httplib::Request&) { return name; }};
    };

    router.get("/checkoutnow", [](Exchange& ex) {
        const std::string token = ex.request.get_param_value("token");
        if (token.empty())
            return page(ex.request, ex.response, 400, "Molvan sandbox checkout", "<p>No pay token.</p>");
        const std::string target = htmlEscape(approveTarget(ex.request));
        const bool automatic = ex.request.get_param_value("auto") == "approve";
        page(ex.request, ex.response, 200, "Molvan sandbox checkout",
            "<h1>Molvan sandbox checkout</h1><p id=\"token\">" + htmlEscape(token) + "</p><p><a id=\"pay\" href=\""
                + target + "\">Pay with Molvan</a></p>",
            automatic ? "<meta http-equiv=\"refresh\" content=\"0; url=" + target + "\">" : std::string());
    }, operation("WEB_CHECKOUT_PAGE"));

    // Stand-ins for the legal pages the profile links open: each links to the next one (so an in-app web
    // view builds up a history), and to addresses an in-app view must not follow.
    router.get(R"(/legal/(policies|privacy|terms))", [](Exchange& ex) {
        const std::string name = ex.request.matches[1];
        const std::string next = name == "policies" ? "privacy" : name == "privacy" ? "terms" : "policies";
        page(ex.request, ex.response, 200, "Molvan " + name,
            "<h1 id=\"title\">Molvan " + name + "</h1><p><a id=\"next\" href=\"/legal/" + next + "\">Molvan " + next
                + "</a></p><p><a id=\"plainWeb\" href=\"http://molvan.example/legal\">Plain web</a></p>"
                  "<p><a id=\"localFile\" href=\"file:///etc/hostname\">A local file</a></p>");
    }, operation("LEGAL_PAGE"));

    router.get("/checkoutnow/approve", [](Exchange& ex) {
        const std::string token = ex.request.get_param_value("token");
        const std::string redirect = ex.request.get_param_value("redirect_uri");
        if (token.empty() || redirect.find("://") == std::string::npos)
            return page(
                ex.request, ex.response, 400, "Molvan sandbox checkout", "<p>No pay token or return address.</p>");
        const std::string paymentId = "PAYID-SBX-" + std::to_string(ex.state.nextSerial());
        ex.state.updateCheckout(token, [](CheckoutRecord& r) { r.state = "APPROVED"; });
        std::string location = redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + "token=" + encode(token)
            + "&PayerID=" + kPayerID + "&paymentId=" + encode(paymentId);
        if (ex.request.has_param("ba_token"))
            location += "&ba_token=" + encode(ex.request.get_param_value("ba_token"));
        location += "&return_uri="
            + encode(ex.request.has_param("return_uri") ? ex.request.get_param_value("return_uri") : std::string(kDefaultReturnURI));
        ex.note("location", location);
        ex.response.status = 302;
        ex.response.set_header("Location", location);
        page(ex.request, ex.response, 302, "Molvan sandbox checkout", "<p>Returning to the app.</p>");
    }, operation("WEB_CHECKOUT_APPROVE"));
}

} // namespace molvan::sandbox
