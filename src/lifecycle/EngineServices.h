#pragma once

#include "config/Environment.h"
#include "config/MessageData.h"
#include "config/OnApprove.h"
#include "config/OnCancel.h"
#include "config/OnError.h"
#include "models/funding/ModelEnums.h"
#include "molvan/Error.h"

#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

class WebRoute;

// What the checkout lifecycle's steps ask of the entry engine `SDK` and of `Environment`.
//
// This is the interface only: the engine implements it and installs itself once with install(); until
// something is installed, current() is null and the steps skip what they would have asked of it. Tests
// install a fake.
//
//   if (auto sdk = EngineServices::current())
//       sdk->shutdown(false, nullptr);
class EngineServices {
public:
    // The realtime link's callbacks the engine holds; each may be empty (absent).
    struct RealtimeClosures {
        // Stores the realtime session token in the link.
        std::function<void(const std::string& sessionToken)> authenticateWebSocketWithAccessToken;
        // Starts watching for the web button's props; calls its callback once with the outcome.
        std::function<void(std::function<void(ErrorPtr)> result)> setPropsRTDBMessageClosure;
        // Removes every observer at the session's message path.
        std::function<void()> stopObservingSetPropsRTDBMessageClosure;
        // Hands the onApprove message to the link and returns at once; the link fires
        // `onApproveRTDBMessage` when the write succeeded.
        std::function<void(const OnApprove&)> onApproveRTDBMessageClosure;
        // Hands the onError message to the link and returns at once.
        std::function<void(const OnError&)> onErrorRTDBMessageClosure;
        // Hands the cancel message to the link and returns at once (the engine's cancel listener).
        std::function<void(const OnCancel&)> onCancelRTDBMessageClosure;
    };

    virtual ~EngineServices() = default;

    // Session control.
    // Marks the session cancelled, fires `onCancel`, runs the shutdown list.
    virtual void invalidatePaysheetSession() = 0;
    // Runs the shutdown list (or, from the web, the finish-web-checkout list) with `completion` as its
    // final callback (may be empty).
    virtual void shutdown(bool fromWeb, std::function<void()> completion) = 0;
    // The buyer confirmed on the sheet: runs the finishing list (the approve request).
    virtual void finishing() {}
    // Runs the logout list: the buyer's part is reset, the host hears onLogout, authentication runs again.
    virtual void logout() {}
    // Runs the error list with `completion` as its final callback (may be empty).
    virtual void error(std::function<void()> /*completion*/) {}
    // The engine's full reset (what the next configuration also does).
    virtual void reset() {}
    // Pay now when the web button's props ask to commit, or without props when the session says so.
    [[nodiscard]] virtual PayMode payMode() const { return PayMode::continue_; }
    // The web checkout ended: with an approval (the return's payer ID, when the web page gave one, and
    // the order's token), or without one (the buyer closed it). The host hears one onApprove or one
    // onCancel for the session.
    virtual void webCheckoutApproved(std::optional<std::string> /*payerID*/, std::string /*token*/) {}
    virtual void webCheckoutCancelled() {}

    // The web button's props last received; absent until they arrive.
    [[nodiscard]] virtual std::optional<MessageData> setProps() const = 0;
    // Keeps the realtime session token for the session (the engine clears it at its reset).
    virtual void setSessionToken(const std::string& token) = 0;
    [[nodiscard]] virtual RealtimeClosures realtimeClosures() const = 0;

    // Environment: the web base address with `path` and `query` (absent when none can be made).
    [[nodiscard]] virtual std::optional<QUrl> webURL(Environment environment, const std::string& path,
                                                     const std::map<std::string, std::string>& query) const = 0;
    // The web checkout address of a route; absent when none can be made.
    [[nodiscard]] virtual std::optional<QUrl> routeURL(Environment environment, const WebRoute& route,
                                                       const std::string& payToken, const std::string& authToken) const = 0;
    [[nodiscard]] virtual std::optional<std::string> routeURIString(Environment environment, const WebRoute& route,
                                                                    const std::string& payToken, const std::string& authToken) const = 0;

    // Engine facts the analytics configuration reads.
    [[nodiscard]] virtual std::optional<QUrl> cachePath() const = 0;
    [[nodiscard]] virtual std::string userAgent() const = 0;
    [[nodiscard]] virtual std::string version() const = 0;
    [[nodiscard]] virtual std::string phoneModel() const = 0;

    [[nodiscard]] static std::shared_ptr<EngineServices> current();
    static void install(std::shared_ptr<EngineServices> services);
};

} // namespace molvan
