#pragma once

#include "core/SandboxServer.h"
#include "support/BusSpy.h"
#include "support/FakeUrlOpener.h"
#include "support/LogCapture.h"

#include <molvan/Checkout.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace molvan::e2e {

// What the host heard through its callbacks.
struct HostLog {
    std::vector<std::shared_ptr<const Approval>> approvals;
    int cancels = 0;
    std::vector<std::shared_ptr<const ErrorInfo>> errors;
    // Every callback in the order heard: 'A' approve, 'C' cancel, 'E' an error that ends the session,
    // 'e' an error reported while the session goes on.
    std::string heard;

    [[nodiscard]] int outcomes() const { return int(approvals.size() + errors.size()) + cancels; }
    // The callbacks that are a session's final outcome.
    [[nodiscard]] int finalOutcomes() const
    {
        return int(std::count_if(heard.begin(), heard.end(), [](char c) { return c == 'A' || c == 'C' || c == 'E'; }));
    }
};

// One whole checkout the way a host runs it: the sandbox server in this process on a loopback port, the
// custom environment pointed at it, a host window, and a configuration made and started through the
// public entry. The buyer's token comes from the host's onAuthenticate.
//
//   CheckoutRun run;
//   run.start("plain-card");
//   ASSERT_TRUE(run.waitForHome());
//   run.continueOnHome();
//   ASSERT_TRUE(run.waitForOutcome());
//   EXPECT_EQ(run.host.approvals.size(), 1u);
class CheckoutRun {
public:
    static constexpr const char* clientID = "e2e-client";
    static constexpr const char* buyerToken = "e2e-buyer-access-token";

    CheckoutRun();
    ~CheckoutRun();
    CheckoutRun(const CheckoutRun&) = delete;
    CheckoutRun& operator=(const CheckoutRun&) = delete;

    // A fresh session each call (the record of steps starts again). The pay token names the sandbox fixture ("<fixture>:<n>", unique per run).
    void start(const std::string& fixture, std::optional<std::string> accessToken = std::string(buyerToken));

    // The token the host's onAuthenticate gives from now on (a log-out asks for one again, and the
    // sandbox answers the buyer a token names, see SandboxState::buyerFor).
    void setAccessToken(std::optional<std::string> accessToken) { *m_accessToken = std::move(accessToken); }
    // A checkout started from the web payment button: an extended configuration with the sandbox's
    // realtime database as its link and no pay token. Its props (the order, the facilitator's token) reach
    // it through the link once the test writes them with writeProps(), as the web button would.
    void startFromWebButton(const std::string& fixture, const std::string& sessionUID = "u1");
    // Writes the web button's props into the session's message path once the link watches for them (the
    // sandbox has the stream's request, answered or still open). True once written.
    bool writePropsWhenWatched();

    // For a session configured by other means (the C interface): starts the record of steps and web
    // routes. Call it after the configuration is set and before the start.
    void watchSession();

    // The startup list has run its last step (the move to the home page) and, when the sheet has a home
    // page, the page is current. False when the checkout ended first (a final outcome) or nothing
    // happened in time.
    // `tick` runs at every turn of the wait (a test on virtual time moves its clock there).
    [[nodiscard]] bool waitForHome(const std::function<void()>& tick = {});
    // The buyer's tap on the sheet's call-to-action once the home page shows it.
    void continueOnHome();
    // The same tap when the home page's button shows now, on the window where the button is (whatever
    // lies on top there gets it, as on a screen); false (and no tap) otherwise.
    bool tapCallToActionIfShown();
    // The buyer taps the action titled `title` of the question or dialog on screen, `times` times in a row;
    // false when no dialog shown has that action.
    bool tapDialogActionIfShown(const QString& title, int times = 1);
    // A tap on the window where `target`'s point `local` lies (its centre by default), so whatever is
    // on top there gets it, as on a screen.
    void tapOnWindow(QWidget* target, std::optional<QPoint> local = std::nullopt);
    // The first visible widget of the window with that object name, or null.
    [[nodiscard]] QWidget* shown(const QString& objectName) const;
    // The session is cancelled from outside the sheet (what the app's activation check or the host does).
    void cancelSession();
    // The buyer closes the sheet: a tap outside the panel, then OK in the question that asks to cancel.
    // A question already up is declined first and a web page on the sheet closed. False when no sheet
    // took the tap or no question came (the sheet has gone), or a question could not be declined.
    bool cancel(const std::function<void()>& tick = {});
    // The host has heard the session's final outcome and the session has ended (its "Reset environment"
    // has run).
    [[nodiscard]] bool waitForOutcome(const std::function<void()>& tick = {});
    // Lets late work run, so a second callback would be seen.
    void settle();

    // The sandbox's record of every GraphQL request, in arrival order.
    [[nodiscard]] std::vector<nlohmann::json> requests() const;
    // The GraphQL operations the sandbox answered, in order.
    [[nodiscard]] std::vector<std::string> operations() const;
    // The value of a header of a recorded request, or absent.
    [[nodiscard]] static std::optional<std::string> header(const nlohmann::json& request, const std::string& name);

    [[nodiscard]] sandbox::SandboxServer& server() { return *m_server; }
    [[nodiscard]] const std::string& payToken() const { return m_payToken; }
    [[nodiscard]] const std::vector<std::string>& stepsStarted() const { return m_steps; }
    [[nodiscard]] const test::FakeUrlOpener& opener() const { return m_opener; }
    [[nodiscard]] QWidget* window() const { return m_window; }
    [[nodiscard]] const std::shared_ptr<ui::ViewController>& presenter() const { return m_presenter; }
    // The web routes the checkout asked to open during the session (the bus's openWeb events).
    [[nodiscard]] std::vector<EventTypeData::openWeb> webRoutes() const;

    HostLog host;
    // How the host answers the checkout's request for the buyer's token, when set; otherwise with the
    // access token start() was given.
    std::function<void(const Config::AuthenticateAnswer&)> authenticate;
    // Runs on the configuration before it is set (a host's own onWebAuthenticate, say).
    std::function<void(Config&)> configure;

    // ---- the questions the sheet asks

    // The titles of the questions on screen now, after queued work has run.
    [[nodiscard]] std::vector<QString> questions() const;
    // The buyer taps the action titled `action` in the one question on screen, once it is there.
    bool answerQuestion(const QString& action, const std::function<void()>& tick = {});

    // ---- the web checkout embedded in the sheet

    // The web checkout on the sheet (slid up over it), or null.
    [[nodiscard]] QWidget* webPage() const;
    // The sheet shows the web checkout: embedded, slid in, and its page loaded from the sandbox. False
    // when the session ended first or nothing came in time.
    [[nodiscard]] bool waitForWebPage(const std::function<void()>& tick = {});
    // The buyer taps the web page's "Pay with Molvan" until the sandbox has the order approved.
    bool approveOnWeb();
    // The buyer closes the web page with its Cancel button.
    bool closeWebPage();

private:
    bool tapInQuestion(const QString& action, const std::function<void()>& tick, bool required);

    std::unique_ptr<sandbox::SandboxServer> m_server;
    test::FakeUrlOpener m_opener;
    QPointer<QWidget> m_window;
    std::shared_ptr<ui::ViewController> m_presenter;
    std::string m_payToken;
    std::string m_sessionUID;
    bool m_propsWritten = false;
    std::vector<std::string> m_steps;   // of the current session
    int m_finalsBefore = 0;             // final outcomes heard before the current session
    // Made after the configuration is set: setting one clears every bus listener.
    std::unique_ptr<test::BusSpy> m_webSpy;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Dialogs on screen before this run began (an earlier run's), which its buyer never answers.
    QList<QPointer<QWidget>> m_earlierDialogs;
    // With MOLVAN_E2E_LOG set, everything the checkout logs during the run, printed at its end.
    std::unique_ptr<test::LogCapture> m_logs;
    std::shared_ptr<std::optional<std::string>> m_accessToken = std::make_shared<std::optional<std::string>>();
};

} // namespace molvan::e2e
