#pragma once

#include "platform/json/Decoder.h"

#include <functional>
#include <string>
#include <string_view>

namespace molvan::models {
class TextForm;
}

namespace molvan {

// The answer of the realtime-database session-token query. Every level is required; the token sits at
// "data"."firebase"."auth"."sessionToken". The token is a secret: the text form never shows it.
//
//   auto r = json::Document::decode<MolvanSessionTokenResponse>(body);
//   if (r) signIn(r->data().firebase().authentication().sessionToken());
class MolvanSessionTokenResponse {
public:
    static constexpr std::string_view typeName = "MolvanSessionTokenResponse";

    class Payload {
    public:
        class Firebase {
        public:
            class Authentication {
            public:
                [[nodiscard]] const std::string& sessionToken() const { return m_sessionToken; }
                friend bool operator==(const Authentication&, const Authentication&) = default;
                [[nodiscard]] static json::Decoded<Authentication> decode(const json::Value& value, const json::Path& path);

            private:
                std::string m_sessionToken;
            };

            [[nodiscard]] const Authentication& authentication() const { return m_authentication; }
            friend bool operator==(const Firebase&, const Firebase&) = default;
            [[nodiscard]] static json::Decoded<Firebase> decode(const json::Value& value, const json::Path& path);

        private:
            Authentication m_authentication;
        };

        [[nodiscard]] const Firebase& firebase() const { return m_firebase; }
        friend bool operator==(const Payload&, const Payload&) = default;
        [[nodiscard]] static json::Decoded<Payload> decode(const json::Value& value, const json::Path& path);

    private:
        Firebase m_firebase;
    };

    class Extensions {
    public:
        [[nodiscard]] const std::string& correlationID() const { return m_correlationID; }
        friend bool operator==(const Extensions&, const Extensions&) = default;
        [[nodiscard]] static json::Decoded<Extensions> decode(const json::Value& value, const json::Path& path);

    private:
        std::string m_correlationID;
    };

    [[nodiscard]] const Payload& data() const { return m_data; }
    [[nodiscard]] const Extensions& extensions() const { return m_extensions; }
    [[nodiscard]] const std::string& sessionToken() const { return m_data.firebase().authentication().sessionToken(); }

    friend bool operator==(const MolvanSessionTokenResponse&, const MolvanSessionTokenResponse&) = default;

    [[nodiscard]] static json::Decoded<MolvanSessionTokenResponse> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    Payload m_data;
    Extensions m_extensions;
};

} // namespace molvan

// Hashes the fields equality compares, in the same order: the session token, then the correlation ID.
template<>
struct std::hash<molvan::MolvanSessionTokenResponse> {
    std::size_t operator()(const molvan::MolvanSessionTokenResponse& r) const noexcept
    {
        const std::size_t a = std::hash<std::string>{}(r.sessionToken());
        const std::size_t b = std::hash<std::string>{}(r.extensions().correlationID());
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
