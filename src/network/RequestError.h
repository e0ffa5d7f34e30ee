#pragma once

#include "molvan/Error.h"

#include <string>

namespace molvan {

// Why a GraphQL operation sent through QueryExecutor failed:
//   decodingFailure  a 2xx answer whose body does not decode into the success record (the decoder's error)
//   statusCode       a status outside 200-299; -1 when no HTTP answer came at all
//   other            the transfer failed (the transport's error: time-out, refused, dropped, ...)
//   noData           a 2xx answer that came without a body
// Its text form is the platform's generic one with its domain and case number (decodingFailure 0,
// statusCode 1, other 2, noData 3); its readable reason says what happened. It never carries a token.
//
//   if (error.kind() == RequestError::Kind::statusCode && error.statusCode() == 503) ...
class RequestError final : public Error {
public:
    enum class Kind { decodingFailure = 0, statusCode = 1, other = 2, noData = 3 };

    [[nodiscard]] static RequestError decodingFailure(ErrorPtr decoderError);
    [[nodiscard]] static RequestError statusCode(int code);
    [[nodiscard]] static RequestError other(ErrorPtr transportError);
    [[nodiscard]] static RequestError noData();

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The status of a `statusCode` failure; 0 for the other kinds.
    [[nodiscard]] int statusCode() const { return m_code; }
    // The decoder's or the transport's error; null for the other kinds.
    [[nodiscard]] const ErrorPtr& underlying() const { return m_underlying; }

    // "The operation couldn't be completed. (MolvanCheckout.RequestError error 1.)"
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "MolvanCheckout.RequestError"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    // "HTTP 503", "no HTTP answer", the transport's reason ("connection refused"), "the answer had no
    // body", "the answer did not decode: <the decoder's reason>".
    [[nodiscard]] std::string readableReason() const override;

    // The same error as the shared error type.
    [[nodiscard]] ErrorPtr shared() const { return std::make_shared<RequestError>(*this); }

private:
    RequestError(Kind kind, int code, ErrorPtr underlying)
        : m_kind(kind)
        , m_code(code)
        , m_underlying(std::move(underlying))
    {
    }

    Kind m_kind;
    int m_code = 0;
    ErrorPtr m_underlying;
};

} // namespace molvan
