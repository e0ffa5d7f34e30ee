#include "ui/paysheet/PaysheetViewModel.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/State.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"
#include "platform/url/UrlPolicy.h"
#include "ui/paysheet/Paysheet.h"

#include <QUuid>

#include <atomic>

namespace molvan {

PaysheetViewModel::PaysheetViewModel(std::weak_ptr<PaysheetView> view)
    : m_view(std::move(view))
    , m_key(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString())
{
}

std::shared_ptr<PaysheetViewModel> PaysheetViewModel::create(std::weak_ptr<PaysheetView> view)
{
    auto vm = std::make_shared<PaysheetViewModel>(std::move(view));
    auto registry = Paysheet::sharedPointer();
    vm->m_registry = registry;
    std::weak_ptr<PaysheetViewModel> weak = vm;
    registry->addSubscriber(vm->m_key, [weak](const PaysheetPagePtr& current, const PaysheetPagePtr& previous) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto target = self->m_view.lock())
            target->changePage(current, previous);
    });
    return vm;
}

namespace {

std::optional<std::string> pageURL()
{
    auto engine = EngineServices::current();
    auto props = engine ? engine->setProps() : std::nullopt;
    if (!props)
        return std::nullopt;
    return props->pageUrl;
}

WebHandOff handOff(QUrl initial, const WebRoute& route)
{
    return {std::move(initial), std::string(WebExperienceRouter::kDefaultCompletionURL), pageURL(), route};
}

// Worded so that the line does not read as a "name: value" pair whose name speaks of authentication: the
// log masks the value of such a pair as a secret, and the line would say nothing.
void logHostAnswer(const std::string& what)
{
    log(LogLevel::warn, {"The host's answer to the web authentication: " + what}, LogAudience::firstParty, LogGating::release);
}

} // namespace

void PaysheetViewModel::package(const WebRoute& route, PackageCompletion completion)
{
    auto state = State::shared();
    const auto url = state ? state->url(route) : std::nullopt;
    const auto uri = state ? state->uriString(route) : std::nullopt;
    if (!url || !uri) {
        TrackApp::addAddressInWeb(false, CodeLocation::here("package(from:completion:)"));
        log(LogLevel::warn, {"The web route " + route.description() + " cannot be opened: no address for it"},
            LogAudience::firstParty, LogGating::release);
        completion(std::nullopt);
        return;
    }
    Analytics::trackTransition(TrackingEventName::addressBookToWeb, CodeLocation::here("package(from:completion:)"),
        TrackingOutcome::succeeded, TrackingStateText(TrackingState::shipping), std::string("shipping_view"),
        TransitionDetails{.fallbackReason = std::string("norvik_web"), .fallbackCategory = std::string("not_supported_native")});

    auto config = state->config();
    auto ask = config ? config->onWebAuthenticate() : nullptr;
    if (!ask) {
        completion(handOff(*url, route));
        return;
    }

    const std::string text = route.kind() == WebRoute::Kind::fallback
        ? url->toString(QUrl::FullyEncoded).toStdString()
        : *uri;
    std::weak_ptr<PaysheetViewModel> weak = weak_from_this();
    const std::uint64_t session = state->sessionGeneration();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<PackageCompletion>(std::move(completion));
    ask(text, [weak, session, answered, done, fallback = *url, route](std::optional<std::string> given, ErrorPtr) {
        if (answered->exchange(true)) {
            logHostAnswer("a second answer was ignored");
            return;
        }
        // The answer may come from any thread; everything it starts belongs to the main thread.
        dispatch::onMain([weak, session, done, fallback, route, given = std::move(given)] {
            auto self = weak.lock();
            auto current = State::shared();
            if (!self || !current || current->sessionGeneration() != session) {
                logHostAnswer("an answer after its checkout ended was dropped");
                (*done)(std::nullopt);
                return;
            }
            QUrl chosen = fallback;
            if (given) {
                // The host's address is loaded in the sheet like any other: by the one rule of what
                // the checkout may load.
                const QUrl offered(QString::fromStdString(*given), QUrl::StrictMode);
                if (const auto why = url::UrlPolicy::refusalOf(offered))
                    logHostAnswer("the answer is not an address the checkout may load (" + *why
                        + "); the route's own address is used");
                else
                    chosen = offered;
            }
            (*done)(handOff(chosen, route));
        }, dispatch::Turn::later);
    });
}

PaysheetViewModel::~PaysheetViewModel()
{
    if (m_registry)
        m_registry->removeSubscriber(m_key);
}

} // namespace molvan
