#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace molvan {

// Base of every error value in the system (lifecycle errors, request and fetch errors, decode errors,
// realtime-link errors). Errors travel as shared, immutable values: `ErrorPtr`. A host hands one back when
// its authentication answer fails: answer(std::nullopt, makeError("not signed in", "Shop.Account")).
//
//   struct MyError final : Error { std::string description() const override { return "boom"; } };
//   ErrorPtr e = std::make_shared<MyError>();
class Error {
public:
    virtual ~Error() = default;

    // The error's text form, as used in "Error: " log lines and in ErrorInfo reasons. Never holds a secret.
    [[nodiscard]] virtual std::string description() const = 0;
    // A human-readable description; defaults to the text form.
    [[nodiscard]] virtual std::string localizedDescription() const { return description(); }
    // The family the error belongs to (its type name), e.g. "SDKGeneralErrors".
    [[nodiscard]] virtual std::string domain() const { return "Error"; }
    // The case within its family, for the families that number their cases; none otherwise.
    [[nodiscard]] virtual std::optional<int> code() const { return std::nullopt; }
    // Why it failed, in a short phrase a developer can act on ("connection refused", "HTTP 503"), never
    // with a token or a URL's query. This is the part after "failed: " in what the host's onError reads;
    // defaults to the human-readable description.
    [[nodiscard]] virtual std::string readableReason() const { return localizedDescription(); }
};

using ErrorPtr = std::shared_ptr<const Error>;

// A result of T: either a value or an error.
template<typename T>
using Result = std::expected<T, ErrorPtr>;

// A plain error holding a text, for places that only need to say what went wrong.
class TextError final : public Error {
public:
    explicit TextError(std::string text, std::string domain = "Error")
        : m_text(std::move(text))
        , m_domain(std::move(domain))
    {
    }
    [[nodiscard]] std::string description() const override { return m_text; }
    [[nodiscard]] std::string domain() const override { return m_domain; }

private:
    std::string m_text;
    std::string m_domain;
};

[[nodiscard]] inline ErrorPtr makeError(std::string text, std::string domain = "Error")
{
    return std::make_shared<TextError>(std::move(text), std::move(domain));
}

} // namespace molvan
