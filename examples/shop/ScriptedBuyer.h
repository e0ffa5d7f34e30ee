#pragma once

#include "ShopCheckout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace shop {

class ShopWindow;

// The buyer's script for runs without a display: tap "Pay with Molvan", wait for the sheet's home page,
// tap its call-to-action, wait for the outcome. It saves a screenshot at each stage into `shots` and
// ends with the process's exit code (0 on approval).
//
// It finds the sheet's widgets by object name, as a tester would; it never reaches into the checkout.
class ScriptedBuyer final : public QObject {
    Q_OBJECT
public:
    ScriptedBuyer(ShopWindow* window, ShopCheckout* checkout, QDir shots, int timeoutSeconds, QObject* parent = nullptr);

    void start();

signals:
    void done(int exitCode);

private:
    enum class Stage { waitingForHome, waitingForOutcome, finished };

    void tick();
    void shoot(const QString& name);
    void end(int exitCode, const QString& message);
    [[nodiscard]] QWidget* visibleWidget(const QString& objectName) const;
    [[nodiscard]] QWidget* callToAction() const;

    QPointer<ShopWindow> m_window;
    QPointer<ShopCheckout> m_checkout;
    QDir m_shots;
    int m_timeoutSeconds;
    QTimer m_poll;
    QElapsedTimer m_clock;
    Stage m_stage = Stage::waitingForHome;
    bool m_sawSheet = false;
    std::optional<qint64> m_ctaSeenAt;
    std::optional<qint64> m_outcomeAt;
    std::optional<Outcome> m_outcome;
};

} // namespace shop
