#pragma once

// Header only: programs that include it link molvan_sandbox_core (molvan_add_test(... LIBS
// molvan_sandbox_core)); the shared support library itself does not depend on the sandbox.

#include "core/SandboxServer.h"
#include "platform/rtdb/RealtimeApp.h"
#include "realtime/RealtimeModule.h"

#include <QUrl>

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

namespace molvan::test {

// The sandbox server in this process, with the realtime database, the sign-in endpoint and the web
// checkout pages, plus its control routes as plain calls. Control calls block the calling thread until
// the server answered; the server runs on threads of its own, so that is safe on the main thread.
//
//   RealtimeSandbox sandbox;
//   auto db = rtdb::RealtimeDatabase::create(sandbox.app());
//   sandbox.put("users/u1/messages/m1", {{"message_data", ...}});
//   sandbox.hooks(R"({"event": "auth_revoked"})");
class RealtimeSandbox {
public:
    using Json = sandbox::Json;

    RealtimeSandbox()
    {
        auto started = sandbox::SandboxServer::start({});
        if (!started) {
            ADD_FAILURE() << started.error();
            return;
        }
        m_server = std::move(*started);
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
        m_client->set_read_timeout(10, 0);
    }

    [[nodiscard]] bool isRunning() const { return m_server != nullptr; }
    [[nodiscard]] sandbox::SandboxServer& server() { return *m_server; }

    [[nodiscard]] QUrl url(const std::string& pathAndQuery = "") const
    {
        return QUrl(QString::fromStdString(m_server->url() + pathAndQuery));
    }
    [[nodiscard]] rtdb::RealtimeApp app() const
    {
        return {.databaseURL = url("/rtdb"), .authBaseURL = url("/identity"), .apiKey = sandbox::RealtimeModule::kApiKey};
    }
    [[nodiscard]] static std::string customToken(const std::string& uid)
    {
        return sandbox::RealtimeModule::kCustomTokenPrefix + uid;
    }

    // Back to an empty database with no tokens, hooks, streams or recorded requests (for a sandbox
    // shared by a whole test suite).
    void reset()
    {
        auto a = m_client->Delete("/__sandbox/rtdb");
        auto b = m_client->Delete("/__sandbox/requests");
        ASSERT_TRUE(a && b);
    }

    // Writes as the web button would; streams at or around the path see it.
    void put(const std::string& path, const Json& value)
    {
        auto res = m_client->Post("/__sandbox/rtdb", Json{{"path", path}, {"value", value}}.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    [[nodiscard]] Json value(const std::string& path)
    {
        auto res = m_client->Get(("/__sandbox/rtdb?path=" + path).c_str());
        if (!res || res->status != 200)
            return Json("<unreadable>");
        return Json::parse(res->body, nullptr, false);
    }
    void hooks(const std::string& json)
    {
        auto res = m_client->Post("/__sandbox/rtdb/hooks", json, "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // Arms sandbox faults (one object or a list, as the control route takes them).
    void faults(const std::string& json)
    {
        auto res = m_client->Post("/__sandbox/faults", json, "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    [[nodiscard]] int openStreams() { return streams("open"); }
    [[nodiscard]] int openedStreams() { return streams("opened"); }

    // Recorded requests of one operation label (RTDB_SIGN_IN, RTDB_GET, RTDB_PUT, WEB_CHECKOUT_PAGE, ...).
    [[nodiscard]] Json requests(const std::string& operation)
    {
        auto res = m_client->Get(("/__sandbox/requests?operation=" + operation).c_str());
        if (!res || res->status != 200)
            return Json::array();
        return Json::parse(res->body, nullptr, false);
    }
    [[nodiscard]] std::string checkoutState(const std::string& token)
    {
        auto res = m_client->Get(("/__sandbox/checkouts/" + token).c_str());
        if (!res || res->status != 200)
            return {};
        return Json::parse(res->body, nullptr, false).value("state", std::string());
    }

private:
    int streams(const char* key)
    {
        auto res = m_client->Get("/__sandbox/rtdb/streams");
        if (!res || res->status != 200)
            return -1;
        return Json::parse(res->body)[key].get<int>();
    }

    std::unique_ptr<sandbox::SandboxServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace molvan::test
