#include "weblink/web/WebExperienceRouter.h"

#include "lifecycle/EngineServices.h"
#include "lifecycle/State.h"
#include "platform/log/Log.h"
#include "platform/web/Browser.h"
#include "weblink/web/WebCheckoutView.h"

namespace molvan {

namespace {

WebExperienceRouter::CheckoutStatePoll& installedPoll()
{
    static WebExperienceRouter::CheckoutStatePoll poll;
    return poll;
}

} // namespace

void WebExperienceRouter::installCheckoutStatePoll(CheckoutStatePoll poll)
{
    installedPoll() = std::move(poll);
}

std::shared_ptr<WebExperienceRouter> WebExperienceRouter::create(Completion completion, WebRoute route)
{
    return std::shared_ptr<WebExperienceRouter>(new WebExperienceRouter(std::move(completion), std::move(route)));
}

WebExperienceRouter::WebExperienceRouter(Completion completion, WebRoute route)
    : m_completion(std::move(completion))
    , m_route(std::move(route))
{
}

WebExperienceRouter::~WebExperienceRouter()
{
    stopPolling();
    if (m_ownsView && m_view)
        m_view->deleteLater();
}

WebCheckoutView* WebExperienceRouter::webCheckoutView() const
{
    return qobject_cast<WebCheckoutView*>(m_view.data());
}

void WebExperienceRouter::start(WebExperienceType experience, const WebHandOff& handOff)
{
    if (m_started && !m_ended) {
        log(LogLevel::warn, {"Web fallback already running; ignoring a second start"}, LogAudience::firstParty, LogGating::debugging);
        return;
    }
    m_started = true;
    m_ended = false;
    m_ending = Ending::none;
    m_route = handOff.route;
    std::weak_ptr<WebExperienceRouter> weak = weak_from_this();

    if (experience == WebExperienceType::wkWebView) {
        auto* view = new WebCheckoutView(QString::fromStdString(handOff.completionURL.value_or(kDefaultCompletionURL)));
        view->onCompleted = [weak](const QUrl& returned) {
            if (auto self = weak.lock())
                self->endWithCompletionAddress(returned);
        };
        view->onCancelled = [weak] {
            if (auto self = weak.lock())
                self->endWithRoute(Ending::cancelled);
        };
        m_view = view;
        if (auto handler = m_handler.lock())
            handler->embed(view, true, nullptr);
        else {
            view->show(); // no sheet to hold it: a window of its own, which this router then owns
            m_ownsView = true;
        }
        view->load(handOff.initialURL);
        return;
    }

    platform::Browser::open(handOff.initialURL, [](bool opened) {
        if (!opened)
            log(LogLevel::error, {"The web checkout could not be opened in the browser"}, LogAudience::firstParty, LogGating::release);
    });
    m_pollingTimer = platform::Timer::scheduled(kPollInterval, platform::Timer::Repeats::yes, [weak] {
        if (auto self = weak.lock())
            self->requestCheckoutState();
    });
}

void WebExperienceRouter::requestCheckoutState()
{
    if (m_ended)
        return;
    const CheckoutStatePoll& installed = m_poll ? m_poll : installedPoll();
    if (!installed)
        return; // no engine to ask (the engine installs its request when it starts)
    const CheckoutStatePoll poll = installed;
    auto state = State::shared();
    std::weak_ptr<WebExperienceRouter> weak = weak_from_this();
    poll(state ? state->authToken() : std::string(), state ? state->payToken() : std::string(),
        [weak](Result<std::optional<std::string>> answer) {
            auto self = weak.lock();
            if (!self || self->m_ended)
                return; // a late answer after the end
            if (!answer)
                return; // reported by the request itself; the next tick polls again
            const std::string shown = answer->value_or("");
            log(LogLevel::log, {"Polling...current checkout state: " + shown}, LogAudience::firstParty, LogGating::debugging);
            // Only an approval ends the web flow; no state yet means the buyer is still at it.
            if (*answer == std::optional<std::string>("APPROVED"))
                self->endWithRoute(Ending::approved);
        });
}

void WebExperienceRouter::stopPolling()
{
    if (m_pollingTimer) {
        m_pollingTimer->invalidate();
        m_pollingTimer.reset();
    }
}

void WebExperienceRouter::endWithRoute(Ending ending)
{
    if (m_ended)
        return;
    m_ended = true;
    m_ending = ending;
    stopPolling();
    if (m_completion)
        m_completion(m_route);
}

void WebExperienceRouter::endWithCompletionAddress(const QUrl& returned)
{
    if (m_ended)
        return;
    m_ended = true;
    m_ending = Ending::completionAddress;
    stopPolling();
    if (auto state = State::shared())
        state->setWebRedirectUriString(returned.toString(QUrl::FullyEncoded).toStdString());
    // The finish-web-checkout list reads the approval from that address and dismisses the sheet; the
    // sheet's completion is not called on this road, so the list runs once.
    if (auto engine = EngineServices::current())
        engine->shutdown(true, nullptr);
}

} // namespace molvan
