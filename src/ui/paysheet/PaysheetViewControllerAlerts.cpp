// The sheet's listeners, its questions to the buyer and the web pages it hosts (the rest of the sheet
// is in PaysheetViewController.cpp).
#include "ui/paysheet/PaysheetViewController.h"

#include "analytics/Analytics.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/State.h"
#include "platform/log/Log.h"
#include "platform/opener/UrlOpener.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "platform/url/UrlPolicy.h"
#include "platform/web/WebView.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/Dialogs.h"
#include "ui/foundation/I18n.h"
#include "ui/paysheet/Paysheet.h"
#include "weblink/web/WebCheckoutView.h"

#include <QUrl>

namespace molvan {

namespace {

constexpr double webSlideSeconds = 0.8;

std::shared_ptr<EngineServices> engine()
{
    return EngineServices::current();
}

void trackAnswer(TrackingEventName event, const char* function, bool approved, TrackingState state = TrackingState::review)
{
    Analytics::track(event, CodeLocation::here(function), approved ? TrackingOutcome::approved : TrackingOutcome::cancelled,
        state);
}

std::optional<DialogControl::Route> dialogRoute(const WebRoute& route)
{
    switch (route.kind()) {
    case WebRoute::Kind::custom: return DialogControl::Route::custom;
    case WebRoute::Kind::addCard: return DialogControl::Route::addCard;
    case WebRoute::Kind::addShippingAddress: return DialogControl::Route::addShippingAddress;
    case WebRoute::Kind::fallback: return DialogControl::Route::fallback;
    case WebRoute::Kind::paymentMethodRights: return DialogControl::Route::paymentMethodRights;
    }
    return std::nullopt;
}

// The buyer is back on the page the sheet shows: the button may act again.
void giveTheButtonBack()
{
    // The call-to-action button, by its staticId: the pages above the frame make it.
    if (Paysheet::exists())
        if (auto button = Paysheet::sharedView(QStringLiteral("CTAButton")))
            button->buyerReturned();
}

// A question with its two answers in their fixed order, OK then Cancel. OK records the approval and
// runs `confirm`; Cancel keeps the session (it was not cancelled after all) and records that. Both
// record under the question's `function` name; `dismissed` runs once it has gone, whatever the answer.
std::shared_ptr<DialogControl> makeAlert(const QString& title, const char* function, std::function<void()> confirm,
                                         std::function<void()> dismissed)
{
    auto alert = std::make_shared<DialogControl>(DialogControl::Style::alert, std::move(dismissed));
    alert->config.title = title;
    alert->config.actions = {
        {I18n::dialogOk(), DialogAction::Style::normal,
            [function, confirm = std::move(confirm)] {
                trackAnswer(TrackingEventName::clickedOutsidePaysheetDialog, function, true);
                confirm();
            }},
        {I18n::dialogCancel(), DialogAction::Style::cancel,
            [function] {
                if (auto state = State::shared())
                    state->setDidCancel(false);
                trackAnswer(TrackingEventName::clickedOutsidePaysheetDialog, function, false);
            }},
    };
    alert->config.preferredAction = alert->config.actions.front();
    return alert;
}

} // namespace

void PaysheetViewController::registerListeners()
{
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<PaysheetViewController>(weak.lock()); };
    Events::listenFor<EventTypeData::openWeb>("Open Web", EventPlayback::lastSuccessful,
        [self](const EventTypeData::openWeb& event, const ErrorPtr&) {
            if (auto sheet = self(); sheet && event.route)
                sheet->openWeb(*event.route);
        });
    Events::listen(EventType::errorApprovingPayment, "Error Approving Payment", EventPlayback::lastSuccessful,
        [](const EventTypeData&, const ErrorPtr&) { showErrorDialog(); });
    // Weakly, unlike the cancel question: a sheet that has gone asks nothing.
    Events::listen(EventType::logout, "LogoutUser", EventPlayback::lastSuccessful, [self](const EventTypeData&, const ErrorPtr&) {
        if (auto sheet = self())
            sheet->showLogoutAlert();
    });
    Events::listen(EventType::FISelected, ui::describe(view()).toStdString(), EventPlayback::lastSuccessful,
        [](const EventTypeData&, const ErrorPtr&) {
            if (Paysheet::exists())
                Paysheet::shared().updateHomePage();
        });
}

bool PaysheetViewController::isBackground(QWidget* touched) const
{
    QWidget* root = const_cast<PaysheetViewController*>(this)->view();
    if (touched == root || (!touched && !brandedBackgroundView))
        return true;
    // The merchant's background, or the picture on it.
    for (QWidget* w = touched; w && brandedBackgroundView && w != root; w = w->parentWidget())
        if (w == brandedBackgroundView.get())
            return true;
    return false;
}

void PaysheetViewController::showCancelAlert()
{
    if (m_cancelAlert)
        return; // already up, or on its way
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_cancelAlert = makeAlert(I18n::cancelCheckout(), "cancelAlert",
        [] {
            if (auto sdk = engine())
                sdk->invalidatePaysheetSession();
        },
        [weak] {
            if (auto sheet = std::static_pointer_cast<PaysheetViewController>(weak.lock()))
                sheet->m_cancelAlert.reset();
        });
    m_cancelAlert->present();
}

void PaysheetViewController::showLogoutAlert()
{
    if (m_logoutAlert)
        return;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_logoutAlert = makeAlert(I18n::logoutCheckout(), "logoutAlert",
        [] {
            if (auto sdk = engine())
                sdk->logout();
        },
        [weak] {
            if (auto sheet = std::static_pointer_cast<PaysheetViewController>(weak.lock()))
                sheet->m_logoutAlert.reset();
            giveTheButtonBack();
        });
    m_logoutAlert->present();
}

void PaysheetViewController::showErrorDialog()
{
    auto dialog = std::make_shared<DialogControl>(DialogControl::Style::alert);
    const DialogAction ok{I18n::dialogOk(), DialogAction::Style::normal, [] {
                              if (auto sdk = engine())
                                  sdk->error(nullptr);
                          }};
    dialog->config.title = I18n::errorMessageTitle();
    dialog->config.message = I18n::errorMessageSubtitle();
    dialog->config.preferredAction = ok;
    dialog->config.actions = {ok};
    dialog->present();
}

void PaysheetViewController::openWeb(const WebRoute& route)
{
    if (route.shouldShowAlert())
        showAlert(route);
    else
        openWebRoute(route);
}

void PaysheetViewController::showAlert(const WebRoute& route)
{
    auto decided = std::make_shared<bool>(false);
    const DialogAction cancel{I18n::dialogCancel(), DialogAction::Style::cancel, {}};
    const DialogAction ok{I18n::dialogOk(), DialogAction::Style::normal, [decided] { *decided = true; }};
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto dialog = std::make_shared<DialogControl>(DialogControl::Style::alert, [weak, decided, route] {
        auto sheet = std::static_pointer_cast<PaysheetViewController>(weak.lock());
        if (*decided && sheet)
            sheet->openWebRoute(route);
        else
            giveTheButtonBack();
        if (route.kind() == WebRoute::Kind::addCard)
            trackAnswer(TrackingEventName::addNewCardDialog, "showAlert(with:)", *decided);
        else if (route.kind() == WebRoute::Kind::addShippingAddress)
            trackAnswer(TrackingEventName::addShippingAddressDialog, "showAlert(with:)", *decided, TrackingState::shipping);
    });
    if (const auto kind = dialogRoute(route)) {
        dialog->config.title = DialogControl::title(*kind);
        dialog->setMessage(*kind);
    }
    dialog->config.preferredAction = ok;
    if (route.kind() == WebRoute::Kind::custom)
        dialog->config.actions = {ok};
    else
        dialog->config.actions = {cancel, ok};
    dialog->present();
}

// The fallback is where the checkout goes when the native flow cannot; when it cannot be opened either,
// nothing is left for the buyer to do: the session ends with its error.
static void endUnopenableFallback(const WebRoute& route)
{
    if (route.kind() != WebRoute::Kind::fallback)
        return;
    log(LogLevel::warn, {"The web fallback could not be opened; the checkout ends"}, LogAudience::firstParty,
        LogGating::release);
    if (auto sdk = engine())
        sdk->error(nullptr);
}

// The buyer was told the checkout goes on at the merchant's page and has nowhere else to go: when that
// page does not open, a cancel would hide the failure, so the session ends with an error that names the
// host (never the whole address, whose query may carry a token).
static void endUnopenedCustomRoute(const QUrl& address)
{
    const QString host = address.host();
    const std::string where = host.isEmpty() ? "a " + address.scheme().toStdString() + " address" : host.toStdString();
    Events::fire(EventTypeData::onError{makeError("The merchant's page at " + where + " could not be opened",
                                                  "MolvanCheckout.WebRoute")});
    if (auto sdk = engine())
        sdk->error(nullptr);
}

// Every web road but the custom one shows a web page; without the web engine module none can be shown,
// and nothing is left for the buyer to do there: the session ends, and the host hears why.
static void endWithoutWebEngine(const std::string& reason)
{
    log(LogLevel::error, {"The web checkout cannot be shown; the checkout ends. " + reason}, LogAudience::firstParty,
        LogGating::release);
    Events::fire(EventTypeData::onError{makeError(reason, "MolvanCheckout.Web"), "web checkout",
        EventTypeData::ErrorConsequence::endsSession});
    if (auto sdk = engine())
        sdk->error(nullptr);
}

void PaysheetViewController::openWebRoute(const WebRoute& route)
{
    if (!m_router)
        return endUnopenableFallback(route);
    std::weak_ptr<WebExperienceRouter> router = m_router;
    viewModel()->package(route, [router, route](std::optional<WebHandOff> handOff) {
        if (!handOff) {
            giveTheButtonBack();
            endUnopenableFallback(route);
            return;
        }
        // The route, never the address: the address carries the buyer's token.
        log(LogLevel::log, {"⭐️ Open Web Event Received: " + route.description()}, LogAudience::firstParty,
            LogGating::debugging);
        if (route.kind() == WebRoute::Kind::custom) {
            // The buyer leaves the checkout for the merchant's own address; the checkout ends there, with a
            // cancel when the page opened, or with why not when it could not.
            const QUrl outside = route.url();
            // The one rule of what may leave the checkout: https, or http to this machine only.
            if (const auto why = url::UrlPolicy::refusalOf(outside)) {
                log(LogLevel::warn, {"A custom web route was refused: " + *why}, LogAudience::firstParty,
                    LogGating::release);
                endUnopenedCustomRoute(outside);
                return;
            }
            platform::UrlOpener::current().open(outside, [outside](bool opened) {
                if (!opened)
                    return endUnopenedCustomRoute(outside);
                if (auto sdk = engine())
                    sdk->invalidatePaysheetSession();
            });
            return;
        }
        if (const auto missing = platform::WebView::whyUnavailable())
            return endWithoutWebEngine(*missing);
        if (auto started = router.lock())
            started->start(WebExperienceType::wkWebView, *handOff);
        else
            endUnopenableFallback(route);
    });
}

void PaysheetViewController::webFlowEnded(const WebRoute& route)
{
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    if (route.kind() != WebRoute::Kind::fallback) {
        // Back on the page the buyer left.
        unembed(true, [] { giveTheButtonBack(); });
        return;
    }
    // A fallback flow that ends here was closed by the buyer, or approved on the poll's road.
    const bool approved = m_router && m_router->ending() == WebExperienceRouter::Ending::approved;
    if (auto state = State::shared(); state && !approved)
        state->setDidCancel(true);
    unembed(true, [] {
        if (auto sdk = engine())
            sdk->shutdown(true, nullptr);
    });
}

void PaysheetViewController::embed(QWidget* page, bool animated, std::function<void()> completion)
{
    if (!page)
        return;
    QWidget* root = view();
    if (auto* web = qobject_cast<WebCheckoutView*>(page)) {
        web->setBarColors(colorOf(ColorType::systemBackground), colorOf(ColorType::primary));
        web->setColorScheme(molvan::Appearance::current() == InterfaceStyle::dark ? platform::WebView::ColorScheme::dark
                                                                                  : platform::WebView::ColorScheme::light);
    }
    auto child = ui::ViewController::adopt(page);
    addChild(child);
    m_webChildren.push_back(child);
    m_webChild = page;
    ui::addSubview(root, page);
    ui::setTranslatesAutoresizingMask(page, false);
    ui::Constraint::activate(ui::pinEdges(page, root));
    ui::layoutIfNeeded(root);
    page->raise();
    page->show();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto moved = [weak, child, completion = std::move(completion)] {
        if (auto sheet = weak.lock())
            child->didMove(sheet.get());
        if (completion)
            completion();
    };
    if (!animated) {
        moved();
        return;
    }
    ui::setTranslation(page, QPointF(0, ui::bounds(root).height()));
    QPointer<QWidget> guarded(page);
    ui::animate(platform::seconds(webSlideSeconds), [guarded] {
        if (guarded)
            ui::setTranslation(guarded, QPointF(0, 0));
    }, [moved](bool) { moved(); }, platform::Duration(0), ui::Curve::easeOut);
}

void PaysheetViewController::unembed(bool animated, std::function<void()> completion)
{
    if (m_webChildren.empty()) {
        if (completion)
            completion();
        return;
    }
    auto child = m_webChildren.back();
    m_webChildren.pop_back();
    m_webChild = m_webChildren.empty() ? nullptr : m_webChildren.back()->view();
    child->willMove(nullptr);
    QPointer<QWidget> page = child->view();
    const auto removed = [child, page, completion = std::move(completion)] {
        if (page) {
            ui::Constraint::deactivate(ui::constraintsAffecting(page));
            ui::removeFromSuperview(page);
            ui::setTranslation(page, QPointF(0, 0));
            page->deleteLater();
        }
        child->removeFromParent();
        if (completion)
            completion();
    };
    if (!animated || !page) {
        removed();
        return;
    }
    const double height = ui::bounds(view()).height();
    ui::animate(platform::seconds(webSlideSeconds), [page, height] {
        if (page)
            ui::setTranslation(page, QPointF(0, height));
    }, [removed](bool) { removed(); }, platform::Duration(0), ui::Curve::easeIn);
}

void PaysheetViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    releaseWebPages();
}

void PaysheetViewController::releaseWebPages()
{
    // A web flow removes its page when it ends through the router; one that ends the checkout another way
    // (the completion address runs the finishing list, the session timer, an error) leaves it embedded.
    // The pages' own web views (a profile link's page) may be off the sheet, so they are reached through
    // the pages, not the view tree. Each engine page goes now, not on a later turn: the engine warns at
    // exit about every page still alive then.
    std::vector<QPointer<QWidget>> roots{view()};
    for (const auto& child : m_webChildren)
        roots.emplace_back(child->view());
    if (Paysheet::exists())
        for (const PaysheetPagePtr& page : Paysheet::shared().pages())
            for (PaysheetSection section : {PaysheetSection::header, PaysheetSection::main, PaysheetSection::footer})
                for (const auto& content : page->views(section))
                    if (content)
                        roots.emplace_back(content->contentView());
    for (const QPointer<QWidget>& root : roots) {
        if (!root)
            continue;
        if (auto* web = qobject_cast<platform::WebView*>(root.data()))
            web->releasePage();
        for (platform::WebView* web : root->findChildren<platform::WebView*>())
            web->releasePage();
    }
    while (!m_webChildren.empty())
        unembed(false, nullptr);
}

} // namespace molvan
