#pragma once

#include "core/Json.h"
#include "core/Module.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace molvan::sandbox {

// A fake realtime database and the identity service's custom-token sign-in, on the sandbox's port.
//
//   POST /identity/v1/accounts:signInWithCustomToken?key=sandbox-api-key
//        {"token": "sbx-session-token-<uid>", "returnSecureToken": true}
//        -> {"idToken": "...", "refreshToken": "...", "expiresIn": "3600"}; the ID token may read and
//        write users/<uid>/... only. Any other key or token: 400 with an identity-style error.
//   GET  /rtdb/<path>.json?auth=<idToken>          the value (null when none)
//   GET  the same with "Accept: text/event-stream"  a stream: "put" of the current value at "/", then a
//        "put" for every change at or under the path (relative to it) and at or above it
//   PUT  /rtdb/<path>.json?auth=<idToken>          stores the body's JSON value, answers it
//   DELETE /rtdb/<path>.json?auth=<idToken>        removes the value
//   Without a valid ID token for that branch: 401 {"error": "Permission denied"}.
//
// Control routes (unrecorded), for tests and people:
//   GET    /__sandbox/rtdb?path=users/u1/messages   the stored value
//   POST   /__sandbox/rtdb   {"path": "...", "value": ...}   writes as the web button would (streams see it)
//   POST   /__sandbox/rtdb/hooks  any of {"failWrites": n, "failStatus": 500}, {"delayWritesMs": ms},
//          {"rejectSignIns": n}, {"redirectStreams": n} (the next n streams get a 307 to an address of
//          this server with another query), {"event": "cancel"|"auth_revoked"|"keep-alive"|"drop"|"end"}
//          sent to every open stream ("drop" cuts the stream in the middle of an event)
//   GET    /__sandbox/rtdb/streams   {"open": n, "opened": total}
//   DELETE /__sandbox/rtdb           empties the tree and forgets tokens, hooks and streams
class RealtimeModule final : public Module {
public:
    static constexpr const char* kApiKey = "sandbox-api-key";
    static constexpr const char* kCustomTokenPrefix = "sbx-session-token-";

    RealtimeModule();
    ~RealtimeModule() override;

    [[nodiscard]] std::string name() const override { return "realtime"; }
    void registerRoutes(Router& router) override;

private:
    struct Stream {
        std::vector<std::string> path;
        std::deque<std::string> pending; // wire text to send
        bool end = false;
        bool drop = false;
    };

    void write(const std::vector<std::string>& path, const Json& value);
    [[nodiscard]] Json valueAt(const std::vector<std::string>& path) const;
    void notify(const std::vector<std::string>& changed, const Json& value);
    void broadcast(const std::string& wire, bool end, bool drop);
    [[nodiscard]] std::optional<std::string> uidOf(const std::string& idToken) const;
    void reset();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    Json m_tree;
    std::map<std::string, std::string> m_idTokens; // ID token -> uid
    std::vector<std::shared_ptr<Stream>> m_streams;
    int m_streamsOpened = 0;
    int m_failWrites = 0;
    int m_failStatus = 500;
    int m_delayWritesMs = 0;
    int m_rejectSignIns = 0;
    int m_redirectStreams = 0;
    int m_serial = 0;
    bool m_stopping = false;
};

} // namespace molvan::sandbox
