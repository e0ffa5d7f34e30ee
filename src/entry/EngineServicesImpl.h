#pragma once

#include "lifecycle/EngineServices.h"

#include <map>
#include <optional>
#include <string>

namespace molvan {

// What the lifecycle's steps ask of the engine, answered by the engine's statics. The engine installs
// it when it is made.
class EngineServicesImpl final : public EngineServices {
public:
    void invalidatePaysheetSession() override;
    void shutdown(bool fromWeb, std::function<void()> completion) override;
    void finishing() override;
    void logout() override;
    void error(std::function<void()> completion) override;
    void reset() override;
    [[nodiscard]] PayMode payMode() const override;
    void webCheckoutApproved(std::optional<std::string> payerID, std::string token) override;
    void webCheckoutCancelled() override;
    [[nodiscard]] std::optional<MessageData> setProps() const override;
    void setSessionToken(const std::string& token) override;
    [[nodiscard]] RealtimeClosures realtimeClosures() const override;
    [[nodiscard]] std::optional<QUrl> webURL(Environment e, const std::string& path,
                                             const std::map<std::string, std::string>& query) const override;
    [[nodiscard]] std::optional<QUrl> routeURL(Environment e, const WebRoute& route, const std::string& payToken,
                                               const std::string& authToken) const override;
    [[nodiscard]] std::optional<std::string> routeURIString(Environment e, const WebRoute& route,
        const std::string& payToken, const std::string& authToken) const override;
    [[nodiscard]] std::optional<QUrl> cachePath() const override;
    [[nodiscard]] std::string userAgent() const override;
    [[nodiscard]] std::string version() const override;
    [[nodiscard]] std::string phoneModel() const override;
};

} // namespace molvan
