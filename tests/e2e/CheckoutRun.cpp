#include "CheckoutRun.h"

#include "entry/CheckoutEntry.h"
#include "entry/ConfigVerifier.h"
#include "entry/ExtendedConfig.h"
#include "entry/QPBQueryBodyConfig.h"
#include "entry/SDK.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "realtime/RealtimeModule.h"
#include "support/Pump.h"
#include "support/WebPage.h"
#include "ui/foundation/I18n.h"
#include "ui/funding/CTAButton.h"
#include "ui/paysheet/Paysheet.h"

#include "platform/ui/AlertDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace molvan::e2e {

namespace {

using namespace std::chrono_literals;

// Loopback answers are quick; the bounds only keep a broken flow from hanging the suite.
constexpr auto flowBound = 20s;

// The host's three callbacks, each writing what it heard into the run's log.
auto heardApproval(HostLog& host)
{
    return [&host](const std::shared_ptr<const Approval>& a) {
        host.approvals.push_back(a);
        host.heard += 'A';
    };
}

auto heardCancel(HostLog& host)
{
    return [&host] {
        ++host.cancels;
        host.heard += 'C';
    };
}

auto heardError(HostLog& host)
{
    return [&host](const std::shared_ptr<const ErrorInfo>& e) {
        host.errors.push_back(e);
        host.heard += e->endsSession() ? 'E' : 'e';
    };
}

// Object names the sheet gives its call-to-action button.
const QStringList callToActionNames = {QStringLiteral("CTAButton"), QStringLiteral("PaysheetCTAButton"),
                                       QStringLiteral("ctaButton")};

QWidget* visibleChild(QWidget* root, const QStringList& names)
{
    if (!root)
        return nullptr;
    for (const QString& name : names)
        for (QWidget* widget : root->findChildren<QWidget*>(name))
            if (widget->isVisible() && widget->isEnabled())
                return widget;
    return nullptr;
}

// The sheet's call-to-action once it shows the home page's state.
CTAButton* homeButton(QWidget* window)
{
    auto* cta = qobject_cast<CTAButton*>(visibleChild(window, callToActionNames));
    return cta && cta->currentPaysheetPage()->id() == QStringLiteral("HomePage") && !cta->title().isEmpty() ? cta : nullptr;
}

// Object names of the sheet's root view (the scrim), its panel and the web checkout it embeds.
const QString sheetRootName = QStringLiteral("PaysheetRootView");
const QString panelName = QStringLiteral("checkoutBackground");
const QString webPageName = QStringLiteral("webCheckoutView");
const QString webPageCloseName = QStringLiteral("webCheckoutCancel");

// The questions on screen: windows of their own, over whichever window was on top when they came.
std::vector<ui::AlertDialog*> shownDialogs()
{
    std::vector<ui::AlertDialog*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ui::AlertDialog*>(top); dialog && dialog->isVisible())
            out.push_back(dialog);
    return out;
}

// Questions an earlier checkout left on screen (an error dialog nobody answered) are not this one's.
void clearQuestions()
{
    for (ui::AlertDialog* dialog : shownDialogs()) {
        dialog->hide();
        dialog->deleteLater();
    }
}

std::vector<SDK::ProcessPtr> allLists()
{
    const SDK& sdk = SDK::shared();
    return {sdk.startupProcess(), sdk.authenticateProcess(), sdk.finishingProcess(), sdk.shutdownProcess(),
            sdk.finishWebCheckoutProcess(), sdk.logoutProcess(), sdk.errorProcess()};
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

CheckoutRun::CheckoutRun()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<ui::AlertDialog*>(widget))
            m_earlierDialogs.append(widget);
    if (std::getenv("MOLVAN_E2E_LOG"))
        m_logs = std::make_unique<test::LogCapture>();
    auto started = sandbox::SandboxServer::start({});
    if (!started) {
        ADD_FAILURE() << "the sandbox did not start: " << started.error();
        return;
    }
    m_server = std::move(*started);
    EXPECT_TRUE(environment::setCustomURLs(m_server->url(), m_server->url()));

    clearQuestions();
    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("HostWindow"));
    m_window->resize(390, 844);
    m_window->show();
    m_presenter = ui::ViewController::adopt(m_window);
}

CheckoutRun::~CheckoutRun()
{
    *m_alive = false;
    m_webSpy.reset();
    for (const auto& list : allLists())
        list->setListeners({});
    SDK::reset();
    test::pumpEvents();
    (void)environment::setCustomURLs("", "");
    clearQuestions();
    delete m_window.data();
    test::pumpEvents();
    if (m_server)
        m_server->stop();
    if (m_logs)
        for (const auto& entry : m_logs->entries())
            std::cerr << entry.text;
}

void CheckoutRun::watchSession()
{
    m_steps.clear();
    m_finalsBefore = host.finalOutcomes();
    m_webSpy = std::make_unique<test::BusSpy>(std::initializer_list<EventType>{EventType::openWeb});
    // Every step of every list, as it starts: the only record of how far a session got that needs no
    // cooperation from the steps themselves.
    std::weak_ptr<bool> alive = m_alive;
    for (const auto& list : allLists()) {
        list->setListeners({[this, alive](SDK::Process::CallbackPtr step, std::shared_ptr<State>) {
            if (!alive.expired() && step && !step->id().empty())
                m_steps.push_back(step->id());
            return step;
        }});
    }
}

void CheckoutRun::start(const std::string& fixture, std::optional<std::string> accessToken)
{
    ASSERT_TRUE(m_server);
    static std::atomic<int> serial = 0;
    m_payToken = fixture + ":" + std::to_string(++serial);
    auto config = Config::make(clientID, m_payToken, "https://shop.example/app", "e2eshop",
        heardApproval(host), heardCancel(host), heardError(host),
        Environment::custom);
    *m_accessToken = std::move(accessToken);
    std::weak_ptr<bool> alive = m_alive;
    config->setOnAuthenticate([this, alive, token = m_accessToken](Config::AuthenticateAnswer answer) {
        if (!alive.expired() && authenticate)
            authenticate(answer);
        else
            answer(*token, nullptr);
    });
    config->setPresentingViewController(m_presenter);
    if (configure)
        configure(*config);
    Checkout::set(config);
    watchSession();
    Checkout::start(Experience::native);
}

void CheckoutRun::startFromWebButton(const std::string& fixture, const std::string& sessionUID)
{
    ASSERT_TRUE(m_server);
    static std::atomic<int> serial = 0;
    m_payToken = fixture + ":rt-" + std::to_string(++serial);
    m_sessionUID = sessionUID;
    m_propsWritten = false;
    const QUrl base(QString::fromStdString(m_server->url()));
    const rtdb::RealtimeApp app{.databaseURL = base.resolved(QUrl("/rtdb")), .authBaseURL = base.resolved(QUrl("/identity")),
                                .apiKey = sandbox::RealtimeModule::kApiKey};
    auto body = std::make_shared<QPBQueryBodyConfig>(
        QPBQueryBodyConfig{"meta", sessionUID, "https%3A%2F%2Fshop.example%2Fcart", "bs-1"});
    auto config = ExtendedConfig::makeForWebButton(body, rtdb::RealtimeDatabase::create(app), Environment::custom,
        ExtendedConfigVerifier().IDs[2], std::nullopt, "e2eshop",
        heardApproval(host), heardCancel(host), heardError(host));
    config->setOnAuthenticate([](Config::AuthenticateAnswer answer) { answer(std::string(buyerToken), nullptr); });
    config->setPresentingViewController(m_presenter);
    CheckoutEntry::set(config);
    watchSession();
    Checkout::start(Experience::webToApp);
}

bool CheckoutRun::writePropsWhenWatched()
{
    if (m_propsWritten || !m_server)
        return m_propsWritten;
    bool watched = false;
    for (const auto& entry : m_server->state().requests())
        if (entry.value("operation", std::string()) == "RTDB_GET")
            watched = true;
    if (!watched)
        return false;
    const nlohmann::json props = {{"orderID", m_payToken}, {"facilitatorAccessToken", "e2e-facilitator-token"},
                                  {"buttonSessionID", "bs-1"}, {"commit", false}};
    const nlohmann::json envelope = {{"id", "p1"}, {"name", "setProps"}, {"message_data", props}};
    httplib::Client control("127.0.0.1", m_server->port());
    const nlohmann::json write = {{"path", "users/" + m_sessionUID + "/messages/p1"}, {"value", envelope.dump()}};
    auto res = control.Post("/__sandbox/rtdb", write.dump(), "application/json");
    m_propsWritten = res && res->status == 200;
    return m_propsWritten;
}

bool CheckoutRun::waitForHome(const std::function<void()>& tick)
{
    const bool reached = test::pumpUntil(
        [&] {
            if (tick)
                tick();
            return contains(m_steps, "MoveToHomepageStep") || host.finalOutcomes() > m_finalsBefore;
        },
        flowBound);
    if (!reached || host.finalOutcomes() > m_finalsBefore)
        return false;
    // A sheet that has its home page shows it now; let the page change play until its button shows the
    // home page's state, as a buyer waits for it.
    if (Paysheet::shared().page(QStringLiteral("HomePage")) != UndefinedPage::instance())
        return test::pumpUntil(
            [&] {
                if (tick)
                    tick();
                return Paysheet::currentPageIfAny()->id() == QStringLiteral("HomePage") && homeButton(m_window);
            },
            flowBound);
    return true;
}

void CheckoutRun::continueOnHome()
{
    // A buyer taps once the button shows the home page's state (a tap while the sheet is still moving to
    // the page is refused by the button).
    test::pumpUntil([&] { return homeButton(m_window) != nullptr; }, flowBound);
    QWidget* cta = homeButton(m_window);
    if (!cta) {
        ADD_FAILURE() << "no call-to-action on the home page";
        return;
    }
    QTest::mouseClick(cta, Qt::LeftButton, Qt::NoModifier, cta->rect().center());
}

bool CheckoutRun::tapCallToActionIfShown()
{
    QWidget* cta = homeButton(m_window);
    if (!cta)
        return false;
    tapOnWindow(cta);
    return true;
}

bool CheckoutRun::tapDialogActionIfShown(const QString& title, int times)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<ui::AlertDialog*>(widget);
        // Only what this run's checkouts show: a dialog an earlier run left on screen is not theirs.
        if (!dialog || !dialog->isVisible() || m_earlierDialogs.contains(dialog))
            continue;
        const auto titles = dialog->actionTitles();
        const auto it = std::find(titles.begin(), titles.end(), title);
        if (it == titles.end())
            continue;
        QPointer<QWidget> button = dialog->findChild<QWidget*>(QStringLiteral("AlertAction%1").arg(it - titles.begin()));
        if (!button)
            continue;
        for (int i = 0; i < times && button; ++i)
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return true;
    }
    return false;
}

void CheckoutRun::tapOnWindow(QWidget* target, std::optional<QPoint> local)
{
    if (!target || !m_window) {
        ADD_FAILURE() << "nothing to tap";
        return;
    }
    const QPoint at = target->mapTo(m_window, local.value_or(target->rect().center()));
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

QWidget* CheckoutRun::shown(const QString& objectName) const
{
    if (!m_window)
        return nullptr;
    for (QWidget* w : m_window->findChildren<QWidget*>(objectName))
        if (w->isVisibleTo(m_window) && w->width() > 0 && w->height() > 0)
            return w;
    return nullptr;
}

void CheckoutRun::cancelSession()
{
    SDK::invalidatePaysheetSession();
}

bool CheckoutRun::cancel(const std::function<void()>& tick)
{
    // A question the sheet is asking (to add a card on the web, say) is declined first, and a web page on
    // the sheet is closed, as a buyer does on the way out. A question with nothing to decline (an
    // error) stands in the way.
    test::pumpEvents();
    if (const auto shown = shownDialogs(); !shown.empty()) {
        QPushButton* decline = nullptr;
        for (QPushButton* button : shown.front()->findChildren<QPushButton*>())
            if (button->text() == I18n::dialogCancel() && button->isVisible())
                decline = button;
        if (shown.size() != 1 || !decline)
            return false;
        QTest::mouseClick(decline, Qt::LeftButton, Qt::NoModifier, decline->rect().center());
        test::pumpEvents();
    }
    if (webPage()) {
        closeWebPage();
        // The page slides away; a web checkout closed ends the session by itself.
        test::pumpUntil(
            [&] {
                if (tick)
                    tick();
                return !visibleChild(m_window, {webPageName}) || host.finalOutcomes() > m_finalsBefore;
            },
            flowBound);
        if (host.finalOutcomes() > m_finalsBefore)
            return true;
    }
    // Above the panel lies the scrim, which is the sheet's root view: a tap there asks to cancel.
    QWidget* root = visibleChild(m_window, {sheetRootName});
    QWidget* panel = root ? visibleChild(root, {panelName}) : nullptr;
    if (!root || !panel || webPage())
        return false;
    const int panelTop = panel->mapTo(m_window, QPoint(0, 0)).y();
    if (panelTop < 8)
        return false;
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(m_window->width() / 2, panelTop / 2));
    // A tap on a sheet that is already closing may ask nothing: that is no failure of the buyer's.
    return tapInQuestion(I18n::dialogOk(), tick, false);
}

bool CheckoutRun::waitForOutcome(const std::function<void()>& tick)
{
    const bool ended = test::pumpUntil(
        [&] {
            if (tick)
                tick();
            return host.finalOutcomes() > m_finalsBefore && contains(m_steps, "Reset environment");
        },
        flowBound);
    settle();
    return ended;
}

void CheckoutRun::settle()
{
    // A second callback would come from queued work or a late answer; give both a chance.
    test::pumpUntil([] { return false; }, 300ms);
}

std::vector<QString> CheckoutRun::questions() const
{
    test::pumpEvents();
    std::vector<QString> titles;
    for (ui::AlertDialog* dialog : shownDialogs())
        titles.push_back(dialog->title());
    return titles;
}

bool CheckoutRun::answerQuestion(const QString& action, const std::function<void()>& tick)
{
    return tapInQuestion(action, tick, true);
}

bool CheckoutRun::tapInQuestion(const QString& action, const std::function<void()>& tick, bool required)
{
    // A question comes up on the next turn of the main queue.
    std::vector<ui::AlertDialog*> shown;
    test::pumpUntil(
        [&] {
            if (tick)
                tick();
            shown = shownDialogs();
            return !shown.empty();
        },
        required ? flowBound : std::chrono::seconds(2));
    if (shown.size() != 1) {
        if (required || !shown.empty())
            ADD_FAILURE() << shown.size() << " questions on screen, not one";
        return false;
    }
    for (QPushButton* button : shown.front()->findChildren<QPushButton*>()) {
        if (button->text() == action && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            test::pumpEvents();
            return true;
        }
    }
    ADD_FAILURE() << "the question \"" << shown.front()->title().toStdString() << "\" has no action \""
                  << action.toStdString() << "\"";
    return false;
}

QWidget* CheckoutRun::webPage() const
{
    QWidget* root = visibleChild(m_window, {sheetRootName});
    QWidget* page = root ? visibleChild(root, {webPageName}) : nullptr;
    return page && page->parentWidget() == root ? page : nullptr;
}

bool CheckoutRun::waitForWebPage(const std::function<void()>& tick)
{
    // Embedded, and done sliding up over the sheet.
    const bool embedded = test::pumpUntil(
        [&] {
            if (tick)
                tick();
            QWidget* page = webPage();
            return (page && page->pos() == QPoint(0, 0)) || host.finalOutcomes() > m_finalsBefore;
        },
        flowBound);
    if (!embedded || host.finalOutcomes() > m_finalsBefore)
        return false;
    const QString sandbox = QString::fromStdString(m_server->url());
    return test::waitForPage(test::shownWebView(webPage()),
        [&](const QUrl& url) { return url.toString().startsWith(sandbox); });
}

bool CheckoutRun::approveOnWeb()
{
    const auto approved = [this] { return m_server->state().checkout(m_payToken).state == "APPROVED"; };
    platform::WebView* view = test::shownWebView(webPage());
    if (!view) {
        ADD_FAILURE() << "no web page on the sheet";
        return false;
    }
    return test::tapInPage(view, QStringLiteral("pay"), approved);
}

bool CheckoutRun::closeWebPage()
{
    QWidget* page = webPage();
    QWidget* close = page ? visibleChild(page, {webPageCloseName}) : nullptr;
    if (!close) {
        ADD_FAILURE() << "no web page with its Cancel button on the sheet";
        return false;
    }
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    return true;
}

std::vector<EventTypeData::openWeb> CheckoutRun::webRoutes() const
{
    return m_webSpy ? m_webSpy->all<EventTypeData::openWeb>() : std::vector<EventTypeData::openWeb>{};
}

std::vector<nlohmann::json> CheckoutRun::requests() const
{
    std::vector<nlohmann::json> out;
    if (!m_server)
        return out;
    // Analytics uploads reach the same sandbox on their own schedule; they are not the checkout's API calls.
    for (const auto& entry : m_server->state().requests())
        if (entry.value("path", std::string()) == "/graphql")
            out.push_back(entry);
    return out;
}

std::vector<std::string> CheckoutRun::operations() const
{
    std::vector<std::string> out;
    for (const auto& entry : requests())
        out.push_back(entry.value("operation", std::string()));
    return out;
}

std::optional<std::string> CheckoutRun::header(const nlohmann::json& request, const std::string& name)
{
    if (!request.contains("headers"))
        return std::nullopt;
    for (const auto& pair : request["headers"]) {
        const std::string key = pair[0].get<std::string>();
        if (QString::fromStdString(key).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return pair[1].get<std::string>();
    }
    return std::nullopt;
}

} // namespace molvan::e2e
