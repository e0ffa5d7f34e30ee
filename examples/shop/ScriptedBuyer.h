#pragma once

#include "ShopCheckout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace shop {

class ShopWindow;

// The buyer's script for runs without a display: tap "Pay with Molvan", wait for the sheet's home page,
// look around the sheet as a buyer does (swipe the cards, star one, switch a balance, choose the other
// currency conversion, pick another shipping address, open the cart),
// tap the call-to-action and wait for the outcome. An order the sheet cannot serve opens the web checkout
// inside the sheet instead; the buyer pays there with the page's own "Pay with Molvan". It saves a
// screenshot at each stage into `shots` and
// ends with the process's exit code (0 on approval).
//
// It finds the sheet's widgets by object name and taps them through the window, as a tester would; it
// never reaches into the checkout.
class ScriptedBuyer final : public QObject {
    Q_OBJECT
public:
    ScriptedBuyer(ShopWindow* window, ShopCheckout* checkout, QDir shots, int timeoutSeconds, QObject* parent = nullptr);

    void start();

signals:
    void done(int exitCode);

private:
    enum class Stage { waitingForHome, lookingAround, onWebPage, waitingForOutcome, finished };
    enum class Direction { left, right };

    // One thing the buyer does on the sheet: once `ready` has held for a moment, take the screenshot
    // (when named) and act.
    struct Step {
        QString what;
        std::function<bool()> ready;
        QString shot;
        std::function<void()> act;
    };

    void tick();
    // True once `ready` has held on every tick for `forMs` (at least one tick after it first held); a
    // tick on which it does not hold starts the wait again.
    [[nodiscard]] bool heldFor(bool ready, qint64 now, qint64 forMs);
    void planSteps();
    void planChoiceSteps();
    [[nodiscard]] QWidget* centredCard() const;
    [[nodiscard]] QString motionSignature() const;
    [[nodiscard]] bool sheetAtRest() const;
    void shoot(const QString& name);
    void end(int exitCode, const QString& message);
    [[nodiscard]] QWidget* visibleWidget(const QString& objectName, const QWidget* within = nullptr) const;
    [[nodiscard]] QWidget* callToAction() const;
    [[nodiscard]] bool homeShown() const;
    // The web checkout the sheet embeds when the order cannot be paid on the sheet itself, once it has
    // slid up over the sheet; null before.
    [[nodiscard]] QWidget* webPage() const;
    // Taps the web page's "Pay with Molvan" (its place is read from the page first).
    void tapPayOnWebPage();
    void tap(QWidget* widget);
    void tapAt(QWidget* widget, QPoint local);
    void swipe(QWidget* widget, Direction direction);

    QPointer<ShopWindow> m_window;
    QPointer<ShopCheckout> m_checkout;
    QDir m_shots;
    int m_timeoutSeconds;
    QTimer m_poll;
    QElapsedTimer m_clock;
    Stage m_stage = Stage::waitingForHome;
    bool m_sawSheet = false;
    bool m_acting = false;
    int m_shotNumber = 0;
    std::deque<Step> m_steps;
    std::optional<qint64> m_readySince;
    std::optional<qint64> m_stepStartedAt;
    std::optional<qint64> m_outcomeAt;
    std::optional<qint64> m_lastWebTap;
    bool m_webQueryPending = false;
    std::optional<Outcome> m_outcome;
    QString m_lastMotion;
    qint64 m_stillSince = 0;
};

} // namespace shop
