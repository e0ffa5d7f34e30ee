#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <expected>
#include <memory>

namespace molvan::ui {
class ViewController;
}

namespace shop {

// How one payment ended, as the checkout's callbacks told it.
struct Outcome {
    enum class Kind { approved, cancelled, failed };
    Kind kind = Kind::failed;
    QString payerID;  // approved
    QString ecToken;  // approved
    QString intent;   // approved
    QString reason;   // failed
    QString correlationIDs; // failed: "fetch=..., conversion=..., finish=..." (only those known)

    // One line for the terminal and the status label.
    [[nodiscard]] QString describe() const;
};

// A failure the checkout reported and recovers from (`ErrorInfo::endsSession()` false): the payment goes
// on, and its outcome follows.
struct Report {
    QString reason;
    QString correlationIDs;

    [[nodiscard]] QString describe() const;
};

// The shop's side of the checkout: points the custom environment at the sandbox, configures one checkout
// over the shop's window and starts it. The checkout drops its configuration when it ends, so every
// payment configures afresh. A payment tells its one outcome through `finished`; an error that does not
// end the session is a report (`reported`), shown as such while the payment goes on.
//
//   ShopCheckout checkout(window, "http://127.0.0.1:40123");
//   QObject::connect(&checkout, &ShopCheckout::reported, [](const Report& r) { ... });
//   QObject::connect(&checkout, &ShopCheckout::finished, [](const Outcome& o) { ... });
//   checkout.pay("plain-card");
class ShopCheckout final : public QObject {
    Q_OBJECT
public:
    ShopCheckout(QWidget* window, std::string sandboxURL, QObject* parent = nullptr);
    ~ShopCheckout() override;

    // Starts a checkout of the sandbox's fixture `fixture` (a pay token of the form "<fixture>:<n>"), or
    // says why it did not: one is already running, or the sandbox address was refused.
    std::expected<void, QString> pay(const QString& fixture);
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] QString lastPayToken() const { return m_payToken; }

signals:
    void reported(const shop::Report& report);
    void finished(const shop::Outcome& outcome);

private:
    void finish(Outcome outcome);

    QPointer<QWidget> m_window;
    std::string m_sandboxURL;
    // The checkout holds its presenter only while a session lasts; the shop keeps it for good.
    std::shared_ptr<molvan::ui::ViewController> m_presenter;
    bool m_running = false;
    int m_serial = 0;
    QString m_payToken;
};

} // namespace shop
