#include "ScriptedBuyer.h"

#include "ShopWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>

namespace shop {

namespace {

constexpr int pollMs = 50;
// The sheet animates its pages in; a screenshot taken at the first sight of a widget catches it faded.
constexpr qint64 settleMs = 600;

// What the sheet calls its widgets. The call-to-action is the sheet's wide button; the names are the
// sheet's own object names.
const QStringList callToActionNames = {QStringLiteral("CTAButton"), QStringLiteral("PaysheetCTAButton"),
                                       QStringLiteral("ctaButton")};
const QString sheetName = QStringLiteral("PaysheetRootView");

// A tap as the platform delivers it: press and release at the widget's centre.
void tap(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

ScriptedBuyer::ScriptedBuyer(ShopWindow* window, ShopCheckout* checkout, QDir shots, int timeoutSeconds, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_checkout(checkout)
    , m_shots(std::move(shots))
    , m_timeoutSeconds(timeoutSeconds)
{
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &ScriptedBuyer::tick);
    connect(checkout, &ShopCheckout::finished, this, [this](const Outcome& outcome) {
        if (m_outcome)
            return;
        m_outcome = outcome;
        m_outcomeAt = m_clock.elapsed();
        m_stage = Stage::waitingForOutcome;
    });
}

void ScriptedBuyer::start()
{
    m_clock.start();
    std::printf("molvan-shop: screenshots go to %s\n", qPrintable(m_shots.absolutePath()));
    std::fflush(stdout);
    shoot(QStringLiteral("01-shop.png"));
    std::printf("molvan-shop: tapping \"Pay with Molvan\"\n");
    m_window->payButton()->click();
    m_poll.start();
}

QWidget* ScriptedBuyer::visibleWidget(const QString& objectName) const
{
    if (!m_window)
        return nullptr;
    for (QWidget* widget : m_window->findChildren<QWidget*>(objectName))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

QWidget* ScriptedBuyer::callToAction() const
{
    for (const QString& name : callToActionNames)
        if (QWidget* widget = visibleWidget(name); widget && widget->isEnabled())
            return widget;
    return nullptr;
}

void ScriptedBuyer::tick()
{
    if (m_stage == Stage::finished)
        return;
    const qint64 now = m_clock.elapsed();
    if (now > qint64(m_timeoutSeconds) * 1000) {
        end(3, m_stage == Stage::waitingForHome
                   ? QStringLiteral("no call-to-action appeared on the sheet within %1 s%2")
                         .arg(m_timeoutSeconds)
                         .arg(m_sawSheet ? QStringLiteral(" (the sheet is up, but shows no home page with its button)")
                                         : QStringLiteral(" (the sheet never appeared)"))
                   : QStringLiteral("no outcome within %1 s").arg(m_timeoutSeconds));
        return;
    }

    if (m_stage == Stage::waitingForHome) {
        if (!m_sawSheet && visibleWidget(sheetName)) {
            m_sawSheet = true;
            std::printf("molvan-shop: the sheet is up\n");
            QTimer::singleShot(settleMs / 2, this, [this] { shoot(QStringLiteral("02-sheet.png")); });
        }
        QWidget* cta = callToAction();
        if (!cta) {
            m_ctaSeenAt.reset();
            return;
        }
        if (!m_ctaSeenAt) {
            m_ctaSeenAt = now;
            return;
        }
        if (now - *m_ctaSeenAt < settleMs)
            return;
        shoot(QStringLiteral("03-home.png"));
        std::printf("molvan-shop: home page shown; tapping the call-to-action\n");
        m_stage = Stage::waitingForOutcome;
        tap(cta);
        return;
    }

    // Waiting for the outcome, then for the sheet to leave, so the last screenshot shows the shop again.
    if (!m_outcome)
        return;
    if (visibleWidget(sheetName) && now - *m_outcomeAt < 3000)
        return;
    shoot(QStringLiteral("04-outcome.png"));
    end(m_outcome->kind == Outcome::Kind::approved ? 0 : 1, m_outcome->describe());
}

void ScriptedBuyer::shoot(const QString& name)
{
    if (!m_window)
        return;
    const QString path = m_shots.filePath(name);
    if (m_window->grab().save(path))
        std::printf("molvan-shop: saved %s\n", qPrintable(path));
    else
        std::fprintf(stderr, "molvan-shop: could not save %s\n", qPrintable(path));
    std::fflush(stdout);
}

void ScriptedBuyer::end(int exitCode, const QString& message)
{
    m_stage = Stage::finished;
    m_poll.stop();
    std::printf("molvan-shop: outcome: %s\n", qPrintable(message));
    std::fflush(stdout);
    emit done(exitCode);
}

} // namespace shop
