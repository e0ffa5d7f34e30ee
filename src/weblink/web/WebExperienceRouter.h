#pragma once

#include "config/WebRoute.h"
#include "molvan/Error.h"
#include "platform/dispatch/Scheduler.h"
#include "weblink/web/WebExperienceType.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

class WebCheckoutView;

// Who shows the router's web view: the sheet.
class WebExperienceHandler {
public:
    virtual ~WebExperienceHandler() = default;
    virtual void embed(QWidget* controller, bool animated, std::function<void()> completion) = 0;
};

// What the sheet hands the router: where to go, the address the web checkout returns to, the button's
// page and the route being followed.
struct WebHandOff {
    QUrl initialURL;
    std::optional<std::string> completionURL;
    std::optional<std::string> pageURL;
    WebRoute route = WebRoute::fallback(FallbackType::norvikWeb);
};

// Runs the web fallback, on one of two roads, and ends it exactly once:
//  - wkWebView: the web checkout in a web view (handed to the handler to embed). When the page heads
//    for the completion address the router stores that address in the session state and runs the
//    finish-web-checkout list (`shutdown(fromWeb: true)`); the Cancel button ends it through
//    `completion` with the route instead.
//  - sfSafariViewController: the desktop's browser, and a poll of the checkout state every 5 seconds.
//    Only "APPROVED" ends the flow, through `completion`; an absent state or a failed poll keeps polling.
// After the end nothing more is polled, reported or run.
//
//   auto router = WebExperienceRouter::create([](const WebRoute& route) { sheet->webFlowEnded(route); });
//   router->setHandler(sheet);
//   router->start(WebExperienceType::wkWebView, handOff);
class WebExperienceRouter : public std::enable_shared_from_this<WebExperienceRouter> {
public:
    using Completion = std::function<void(const WebRoute& route)>;
    // Asks the server for the checkout's state with the buyer's and the order's token; answers the state
    // text, absent when the session carried none.
    using CheckoutStatePoll = std::function<void(const std::string& authToken, const std::string& payToken,
                                                 std::function<void(Result<std::optional<std::string>>)> answer)>;

    static constexpr platform::Duration kPollInterval = platform::seconds(5);
    static constexpr const char* kDefaultCompletionURL = "zeverovu://molvanxo";

    [[nodiscard]] static std::shared_ptr<WebExperienceRouter> create(Completion completion,
                                                                     WebRoute route = WebRoute::fallback(FallbackType::norvikWeb));
    ~WebExperienceRouter();

    // Held weakly.
    void setHandler(std::weak_ptr<WebExperienceHandler> handler) { m_handler = std::move(handler); }
    // The poll this router uses; by default the one installed for the process: the engine installs
    // CheckoutAnswers::requestCheckoutComplete (which sends nothing for an unverified configuration).
    // With neither, a tick asks nothing.
    void setCheckoutStatePoll(CheckoutStatePoll poll) { m_poll = std::move(poll); }
    static void installCheckoutStatePoll(CheckoutStatePoll poll);

    void start(WebExperienceType experience, const WebHandOff& handOff);
    // One poll tick (the timer calls it).
    void requestCheckoutState();

    // How the flow ended: still running (none), closed by the buyer, approved on the poll's road, or at
    // the completion address (the finish-web-checkout list then reads the approval from it).
    enum class Ending { none, cancelled, approved, completionAddress };
    [[nodiscard]] Ending ending() const { return m_ending; }

    [[nodiscard]] const WebRoute& route() const { return m_route; }
    [[nodiscard]] bool isPolling() const { return m_pollingTimer != nullptr; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    [[nodiscard]] WebCheckoutView* webCheckoutView() const;

private:
    WebExperienceRouter(Completion completion, WebRoute route);

    void endWithRoute(Ending ending);
    void endWithCompletionAddress(const QUrl& returned);
    void stopPolling();

    Completion m_completion;
    WebRoute m_route;
    std::weak_ptr<WebExperienceHandler> m_handler;
    std::shared_ptr<platform::Timer> m_pollingTimer;
    CheckoutStatePoll m_poll;
    QPointer<QWidget> m_view;
    bool m_ended = false;
    Ending m_ending = Ending::none;
    bool m_started = false;
    bool m_ownsView = false;
};

} // namespace molvan
