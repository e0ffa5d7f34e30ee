#include "lifecycle/steps/startup/InitializeFirebaseStep.h"

#include "analytics/TrackingService.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/LifecycleRequests.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"
#include "platform/log/Redact.h"
#include "platform/rtdb/DatabasePath.h"
#include "platform/text/Hex.h"
#include "platform/url/UrlPolicy.h"

#include <QStringDecoder>

namespace molvan {

namespace {

// The standard removal of percent escapes; a malformed escape or bytes that are not UTF-8 give nothing.
std::optional<QString> strictPercentDecode(const std::string& text)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.append(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = text::hexDigitValue(text[i + 1]);
        const int low = text::hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = toUtf16(bytes);
    if (toUtf16.hasError())
        return std::nullopt;
    return decoded;
}

struct Run {
    explicit Run(StepCompletion completion) : once(std::move(completion)) {}
    OnceCompletion once;
    platform::TimerId timer = 0;
};

void fireOpenWeb(const QUrl& page)
{
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::custom(page))});
}

void shutdownSession()
{
    if (auto sdk = EngineServices::current())
        sdk->shutdown(false, nullptr);
}

// Without the web button's details the checkout cannot go on: the host hears why, once, and that is the
// session's outcome (the shutdown that follows adds none).
void endWithError(const std::string& what, const ErrorPtr& cause)
{
    std::string reason = what;
    if (cause && !cause->localizedDescription().empty())
        reason += ": " + cause->localizedDescription();
    Events::fire(EventTypeData::onError{makeError(reason, "MolvanCheckout.Realtime")});
}

void propsArrived(const std::shared_ptr<Run>& run, const ErrorPtr& error)
{
    // The time-out may have won already: then this late answer changes nothing.
    if (run->once.isDone()) {
        log(LogLevel::log, {"Initialize Firebase: ignoring a props answer after the step ended"});
        return;
    }
    platform::Scheduler::current().cancel(run->timer);
    auto closures = EngineServices::current() ? EngineServices::current()->realtimeClosures() : EngineServices::RealtimeClosures();
    if (closures.stopObservingSetPropsRTDBMessageClosure)
        closures.stopObservingSetPropsRTDBMessageClosure();
    if (!error) {
        run->once(nullptr);
        return;
    }
    // The startup list ends here: the shutdown list takes over.
    run->once.consume();
    if (closures.onErrorRTDBMessageClosure)
        closures.onErrorRTDBMessageClosure(OnError{error->localizedDescription()});
    endWithError("The web button's session could not be read", error);
    auto extended = State::shared()->extendedConfig();
    if (auto page = InitializeFirebaseStep::fallbackPage(extended ? extended->pageUrl() : std::nullopt)) {
        Events::fire(EventTypeData::firebaseSetProps{std::unexpected(error)});
        fireOpenWeb(*page);
    }
    shutdownSession();
}

void timedOut(const std::shared_ptr<Run>& run)
{
    if (!run->once.consume())
        return;
    auto closures = EngineServices::current() ? EngineServices::current()->realtimeClosures() : EngineServices::RealtimeClosures();
    if (closures.onErrorRTDBMessageClosure)
        closures.onErrorRTDBMessageClosure(OnError{"Firebase took too long to send a message"});
    if (auto tracking = TrackingService::current())
        tracking->track(TrackingService::EntryKind::generic, "inapp_xo_fb_started", CodeLocation::here("InitializeFirebaseStep.init()"),
                        "timeout", "review", "Firebase failed to connect when fetching QPB props: 10 second timeout.",
                        std::nullopt, std::nullopt);
    if (closures.stopObservingSetPropsRTDBMessageClosure)
        closures.stopObservingSetPropsRTDBMessageClosure();
    endWithError("The web button's details did not arrive in time", nullptr);
    auto extended = State::shared()->extendedConfig();
    if (auto page = InitializeFirebaseStep::fallbackPage(extended ? extended->pageUrl() : std::nullopt))
        fireOpenWeb(*page);
    shutdownSession();
}

} // namespace

InitializeFirebaseStep::InitializeFirebaseStep()
    : StateStep(nullptr, "Initialize Firebase", &InitializeFirebaseStep::run)
{
}

std::optional<QUrl> InitializeFirebaseStep::fallbackPage(const std::optional<std::string>& pageUrl)
{
    if (!pageUrl)
        return std::nullopt;
    const auto decoded = strictPercentDecode(*pageUrl);
    if (!decoded)
        return std::nullopt;
    const QUrl url(*decoded, QUrl::StrictMode);
    const auto why = url::UrlPolicy::refusalOf(url);
    if (!why)
        return url;
    log(LogLevel::log, {"Initialize Firebase: refusing the page address " + redact::url(url) + ": " + *why});
    return std::nullopt;
}

void InitializeFirebaseStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    auto state = State::shared();
    auto extended = state->extendedConfig();
    if (!extended || !extended->isSDKFirebaseConfigured()) {
        Events::fire(EventTypeData::firebaseSetProps{Result<bool>(false)});
        if (completion)
            completion(nullptr);
        return;
    }
    log(LogLevel::log, {"\nInitialize Firebase\n===================\nA call to GraphQL to fetch the shared key we use for Firebase,\nfollowed by opening up and configuring a connection to the\nFirebase server should occur here."});
    auto sdk = EngineServices::current();
    const auto closures = sdk ? sdk->realtimeClosures() : EngineServices::RealtimeClosures();
    const auto sessionUID = extended->sessionUID();
    if (!sessionUID || !closures.authenticateWebSocketWithAccessToken || !closures.setPropsRTDBMessageClosure
        || !closures.stopObservingSetPropsRTDBMessageClosure || !closures.onErrorRTDBMessageClosure) {
        if (completion)
            completion(nullptr);
        return;
    }

    auto run = std::make_shared<Run>(std::move(completion));
    const auto generation = state->sessionGeneration();
    if (auto messages = rtdb::DatabasePath::make({"users", *sessionUID, "messages"}); !messages) {
        // A UID that is no database key (an empty one too) can never lead to the button's messages: the
        // link would refuse it anyway, so the token is not asked for and the session ends as for any
        // session that cannot be read, on a later turn like every other answer of this step.
        dispatch::onMain([run, generation, error = messages.error()] {
            if (State::shared()->sessionGeneration() == generation)
                propsArrived(run, error);
        }, dispatch::Turn::later);
        return;
    }
    auto onToken = [run, generation](Result<std::string> result, LifecycleRequests::DebugId) {
        onMainInSession(generation, [run, generation, result = std::move(result)] {
            if (!result) {
                Events::fire(EventTypeData::firebaseSetProps{std::unexpected(result.error())});
                if (auto tracking = TrackingService::current())
                    tracking->track(TrackingService::EntryKind::generic, "inapp_xo_fb_props_aquired",
                                    CodeLocation::here("InitializeFirebaseStep.init()"), "failure", "review",
                                    result.error() ? result.error()->localizedDescription() : std::string(),
                                    std::nullopt, std::nullopt);
                // Going on without the link would start a checkout with no order whose requests are then
                // refused: the session ends here instead.
                run->once.consume();
                endWithError("The web button's session could not be opened", result.error());
                shutdownSession();
                return;
            }
            // The timer holds the run: a link that never answers (or drops the callback) leaves the
            // time-out as the one thing that ends the wait. It is cancelled when an answer comes first.
            run->timer = platform::Scheduler::current().schedule(platform::seconds(propsTimeout), [run, generation] {
                if (State::shared()->sessionGeneration() == generation)
                    timedOut(run);
            });
            const std::string& token = *result;
            redact::remember(token);
            auto services = EngineServices::current();
            if (!services)
                return;
            services->setSessionToken(token);
            const auto liveClosures = services->realtimeClosures();
            if (liveClosures.authenticateWebSocketWithAccessToken)
                liveClosures.authenticateWebSocketWithAccessToken(token);
            if (auto tracking = TrackingService::current())
                tracking->track(TrackingService::EntryKind::generic, "inapp_xo_fb_props_aquired",
                                CodeLocation::here("InitializeFirebaseStep.init()"), "success", "review", std::nullopt,
                                std::nullopt, std::nullopt);
            if (liveClosures.setPropsRTDBMessageClosure) {
                liveClosures.setPropsRTDBMessageClosure([run, generation](ErrorPtr error) {
                    onMainInSession(generation, [run, error] { propsArrived(run, error); });
                });
            }
        });
    };
    if (auto requests = LifecycleRequests::current())
        requests->fetchRealtimeSessionToken(state->environment(), *sessionUID, std::string(), state->authToken(), std::move(onToken));
    else
        onToken(std::unexpected(makeError("The GraphQL client is not available")), std::nullopt);
}

} // namespace molvan
