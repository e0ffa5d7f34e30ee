#pragma once

#include <QUrl>

#include <string>
#include <string_view>

// Keeping secrets out of log lines, analytics records, files and error texts.
//
// The redacted form of a secret is "<redacted:xxxxxx>": six hex digits of the SHA-256 of the secret. It
// tells two tokens apart in a log without revealing either (tokens have far too much entropy to be
// guessed back from six digits). An empty secret stays empty: there is nothing to hide and an empty value is
// itself worth seeing in a trace.
//
//   redact::remember(accessToken);                 // now masked wherever it shows up in free text
//   log(LogLevel::log, {"URL:", redact::url(pageUrl)});
//   redact::header("x-molvan-internal-euat", token) // "<redacted:1a2b3c>"
//   redact::text("card 4111 1111 1111 1111, a@b.com") // "card ************1111, ***@b.com"
namespace molvan::redact {

// The redacted form of one secret value.
[[nodiscard]] std::string token(std::string_view secret);

// Registers a secret for the whole process: text() replaces every occurrence with its redacted form.
// Values shorter than 8 characters are not registered (they would mask ordinary words and numbers).
void remember(std::string_view secret);
// Forgets every registered secret (tests, engine reset keeps them: a token may still be in flight).
void forgetAll();
// Makes the registry of secrets now, if it is not made yet (Log::prepare).
void prepare();

// Is this query item, fragment parameter, JSON key or header name one whose value is a secret?
// Case-insensitive: "euat", "auth", "access_token", "buyerAccessToken", "Authorization", "x-api-key", ...
[[nodiscard]] bool isSecretName(std::string_view name);

// A URL's text with secret query values and fragment values redacted. A URL whose query holds "euat" has
// its whole fragment redacted (the fragment is the access token itself).
[[nodiscard]] std::string url(const QUrl& url);
[[nodiscard]] std::string url(std::string_view urlText);

// A header value for printing: redacted when the header name is a secret one, unchanged otherwise.
[[nodiscard]] std::string header(std::string_view name, std::string_view value);

// Free text made safe: registered secrets, "Bearer ..." credentials, secret name=value and "name":"value"
// pairs, the "euat" fragment of URLs, card and account numbers (runs of 12 to 19 digits, spaces or dashes
// allowed between groups; the last four digits stay) and e-mail addresses (the local part goes).
[[nodiscard]] std::string text(std::string_view text);

} // namespace molvan::redact
