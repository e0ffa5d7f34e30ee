#include "ScriptedBuyer.h"

#include "ShopWindow.h"

#include <QPushButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QWindow>

#ifdef MOLVAN_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#include <algorithm>
#include <cstdio>
#include <utility>
#include <memory>

namespace shop {

namespace {

constexpr int pollMs = 50;
// The sheet animates its pages in; a screenshot taken at the first sight of a widget catches it faded.
constexpr qint64 settleMs = 600;
// How long nothing on the sheet may move or fade before a screenshot is taken.
constexpr qint64 restMs = 400;
// How long one look around the sheet may take before the script says what it was waiting for.
constexpr qint64 stepBoundMs = 10000;

// What the sheet calls its widgets: the sheet's own object names.
const QStringList callToActionNames = {QStringLiteral("CTAButton"), QStringLiteral("PaysheetCTAButton"),
                                       QStringLiteral("ctaButton")};
const QString sheetName = QStringLiteral("PaysheetRootView");
const QString webPageName = QStringLiteral("webCheckoutView");
// A tap that comes before the page's first frame may be lost; the buyer taps again after a while.
constexpr qint64 webTapEveryMs = 700;

// Shown, with room, and at least partly inside its window: what a buyer can see and touch. A row the
// sheet collapsed to no height is still "visible" to Qt.
bool onScreen(const QWidget* widget)
{
    if (!widget->isVisible() || widget->width() <= 1 || widget->height() <= 1)
        return false;
    const QWidget* top = widget->window();
    const QRect inTop(widget->mapTo(top, QPoint()), widget->size());
    return inTop.intersects(top->rect());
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
    shoot(QStringLiteral("shop"));
    std::printf("molvan-shop: tapping \"Pay with Molvan\"\n");
    tap(m_window->payButton());
    m_poll.start();
}

QWidget* ScriptedBuyer::visibleWidget(const QString& objectName, const QWidget* within) const
{
    const QWidget* root = within ? within : m_window.data();
    if (!root)
        return nullptr;
    for (QWidget* widget : root->findChildren<QWidget*>(objectName))
        if (onScreen(widget))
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

bool ScriptedBuyer::homeShown() const
{
    return callToAction() && !visibleWidget(QStringLiteral("ShippingDetailsView"));
}

QWidget* ScriptedBuyer::webPage() const
{
    QWidget* page = visibleWidget(webPageName);
    // Slid all the way up over the sheet.
    return page && page->pos() == QPoint(0, 0) ? page : nullptr;
}

void ScriptedBuyer::tapPayOnWebPage()
{
#ifdef MOLVAN_HAVE_WEBENGINE
    QWidget* page = webPage();
    auto* view = page ? page->findChild<QWebEngineView*>() : nullptr;
    if (!view || m_webQueryPending)
        return;
    m_webQueryPending = true;
    QPointer<QWebEngineView> guarded(view);
    // Where the link is, once the page is complete; a script's click() would not count as the buyer's.
    view->page()->runJavaScript(QStringLiteral("(function(){var e=document.getElementById('pay');"
                                               " if(!e || document.readyState!=='complete') return null;"
                                               " var r=e.getBoundingClientRect(); return [r.left + r.width/2, r.top + r.height/2];})()"),
        [this, guarded](const QVariant& centre) {
            m_webQueryPending = false;
            const QVariantList xy = centre.toList();
            if (!guarded || xy.size() != 2 || m_stage != Stage::onWebPage)
                return;
            std::printf("molvan-shop: tapping \"Pay with Molvan\" on the web page\n");
            std::fflush(stdout);
            QWidget* target = guarded->focusProxy() ? guarded->focusProxy() : guarded.data();
            m_acting = true;
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())));
            m_acting = false;
        });
#endif
}

// A tap as the platform delivers it: press and release on the window, at the widget's centre.
void ScriptedBuyer::tap(QWidget* widget)
{
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    m_acting = true;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    m_acting = false;
}

// A tap at a point of the widget.
void ScriptedBuyer::tapAt(QWidget* widget, QPoint local)
{
    QWidget* top = widget->window();
    m_acting = true;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, local));
    m_acting = false;
}

// A finger drawn across the widget (towards the left shows the next card), then lifted.
void ScriptedBuyer::swipe(QWidget* widget, Direction direction)
{
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    const int y = widget->height() / 2;
    const int right = std::min(widget->width(), top->width()) - 5;
    QPoint from = widget->mapTo(top, QPoint(right, y));
    QPoint to = widget->mapTo(top, QPoint(5, y));
    if (direction == Direction::right)
        std::swap(from, to);
    m_acting = true;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(handle, from + (to - from) * i / 6, 30);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to, 300);
    m_acting = false;
}

// The card under the strip's middle, or null.
QWidget* ScriptedBuyer::centredCard() const
{
    QWidget* strip = visibleWidget(QStringLiteral("carouselCollectionView"));
    if (!strip)
        return nullptr;
    const QPoint middle = strip->rect().center();
    for (QWidget* cell : strip->findChildren<QWidget*>(QStringLiteral("CarouselCell")))
        if (onScreen(cell) && QRect(cell->mapTo(strip, QPoint()), cell->size()).contains(middle))
            return cell;
    return nullptr;
}

// The choices the buyer makes on the home page where this checkout offers them: the star on the card
// in the middle, a balance switched, and the other currency conversion chosen on its own page.
void ScriptedBuyer::planChoiceSteps()
{
    auto since = std::make_shared<qint64>(0);
    const auto waited = [this, since](qint64 ms) { return homeShown() && m_clock.elapsed() - *since > ms; };
    if (QWidget* card = centredCard(); card && visibleWidget(QStringLiteral("starTappedGestureView"), card)) {
        m_steps.push_back({QStringLiteral("starring the card in the middle"), [] { return true; }, {}, [this, since] {
                               QWidget* middle = centredCard();
                               if (QWidget* star = middle ? visibleWidget(QStringLiteral("starTappedGestureView"), middle) : nullptr) {
                                   std::printf("molvan-shop: tapping the star of the card in the middle\n");
                                   tap(star);
                               }
                               *since = m_clock.elapsed();
                           }});
        // The star widens, shows its word and folds again before the card counts as preferred.
        m_steps.push_back({QStringLiteral("the card marked preferred"), [waited] { return waited(1500); },
                           QStringLiteral("card-starred"), {}});
    }
    if (QWidget* balance = visibleWidget(QStringLiteral("usageSwitch"))) {
        const bool wasOn = qobject_cast<QAbstractButton*>(balance) && qobject_cast<QAbstractButton*>(balance)->isChecked();
        m_steps.push_back({QStringLiteral("switching a balance"), [] { return true; }, {}, [this, since, wasOn] {
                               if (QWidget* usage = visibleWidget(QStringLiteral("usageSwitch"))) {
                                   std::printf("molvan-shop: switching the first balance %s\n", wasOn ? "off" : "on");
                                   tap(usage);
                               }
                               *since = m_clock.elapsed();
                           }});
        // A plan that needs every balance undoes the switch and slides in its alert; either way it shows.
        m_steps.push_back({QStringLiteral("the balance switched"), [waited] { return waited(800); },
                           QStringLiteral("balance-switched"), {}});
    }
    // Only a conversion the buyer may change shows the button that opens the choice.
    if (visibleWidget(QStringLiteral("currencyConversionButton"))) {
        const auto choicePage = [this]() -> QWidget* {
            for (const char* name : {"CurrencyOptionView", "SeventyTwoHourConversionView"})
                if (QWidget* page = visibleWidget(QString::fromLatin1(name)))
                    return page;
            return nullptr;
        };
        m_steps.push_back({QStringLiteral("opening the currency choice"), [] { return true; }, {}, [this] {
                               if (QWidget* row = visibleWidget(QStringLiteral("CurrencyView")))
                                   tap(row);
                           }});
        m_steps.push_back({QStringLiteral("the currency choice"), [choicePage] { return choicePage() != nullptr; },
                           QStringLiteral("currency-options"), [this, since] {
                               for (const char* name : {"currencyPicker", "seventyTwoPicker"}) {
                                   QWidget* picker = visibleWidget(QString::fromLatin1(name));
                                   if (!picker)
                                       continue;
                                   // The picker's two segments share its width: the card issuer's is the right one.
                                   std::printf("molvan-shop: choosing the card issuer's conversion\n");
                                   tapAt(picker, QPoint(picker->width() * 3 / 4, picker->height() / 2));
                                   break;
                               }
                               *since = m_clock.elapsed();
                           }});
        m_steps.push_back({QStringLiteral("the conversion chosen"),
                           [this, choicePage, since] { return choicePage() && m_clock.elapsed() - *since > 600; },
                           QStringLiteral("currency-chosen"), [this] {
                               // The order's page goes back with its own button, the other by the back action.
                               QWidget* back = visibleWidget(QStringLiteral("seventyTwoContinueButton"));
                               if (!back)
                                   back = visibleWidget(QStringLiteral("BackAction"));
                               if (back)
                                   tap(back);
                           }});
        m_steps.push_back({QStringLiteral("the home page with the conversion chosen"), [this] { return homeShown(); },
                           QStringLiteral("conversion-picked"), {}});
    }
}

// What the buyer looks at before paying, by what this checkout's sheet offers.
void ScriptedBuyer::planSteps()
{
    if (QWidget* cards = visibleWidget(QStringLiteral("carouselCollectionView"));
        cards && visibleWidget(QStringLiteral("CarouselCell"), cards)) {
        QPointer<QWidget> strip(cards);
        auto swipedAt = std::make_shared<qint64>(0);
        m_steps.push_back({QStringLiteral("swiping the cards to the next one"), [] { return true; }, {},
                           [this, strip, swipedAt] {
                               if (strip)
                                   swipe(strip, Direction::left);
                               *swipedAt = m_clock.elapsed();
                           }});
        // The strip glides on after the finger lifts and snaps to a card.
        m_steps.push_back({QStringLiteral("the cards coming to rest"),
                           [this, swipedAt] { return homeShown() && m_clock.elapsed() - *swipedAt > 1000; },
                           QStringLiteral("carousel-swiped"), [this, strip, swipedAt] {
                               // Back to the card the sheet chose, so the call-to-action pays with it.
                               if (strip)
                                   swipe(strip, Direction::right);
                               *swipedAt = m_clock.elapsed();
                           }});
        m_steps.push_back({QStringLiteral("the cards coming back"),
                           [this, swipedAt] { return homeShown() && m_clock.elapsed() - *swipedAt > 1000; }, {}, {}});
    }
    planChoiceSteps();
    if (visibleWidget(QStringLiteral("ShippingView"))) {
        m_steps.push_back({QStringLiteral("opening the shipping addresses"), [] { return true; }, {}, [this] {
                               if (QWidget* shipping = visibleWidget(QStringLiteral("ShippingView")))
                                   tap(shipping);
                           }});
        m_steps.push_back({QStringLiteral("the list of shipping addresses"),
                           [this] { return visibleWidget(QStringLiteral("ShippingDetailsView")) != nullptr; },
                           QStringLiteral("shipping-list"), [this] {
                               QWidget* list = visibleWidget(QStringLiteral("ShippingDetailsView"));
                               // Another address than the first when there is one, else the one there is.
                               QWidget* row = list ? visibleWidget(QStringLiteral("TableRow1"), list) : nullptr;
                               if (!row && list)
                                   row = visibleWidget(QStringLiteral("TableRow0"), list);
                               if (row) {
                                   std::printf("molvan-shop: picking the address in row %s\n", qPrintable(row->objectName()));
                                   tap(row);
                               }
                           }});
        m_steps.push_back({QStringLiteral("the home page with the address picked"), [this] { return homeShown(); },
                           QStringLiteral("address-picked"), {}});
    }
    if (visibleWidget(QStringLiteral("amountLabel"))) {
        m_steps.push_back({QStringLiteral("opening the cart"), [] { return true; }, {}, [this] {
                               if (QWidget* amount = visibleWidget(QStringLiteral("amountLabel")))
                                   tap(amount);
                           }});
        m_steps.push_back({QStringLiteral("the cart's details"),
                           [this] { return visibleWidget(QStringLiteral("CartDetailsView")) != nullptr && callToAction(); },
                           QStringLiteral("cart-open"), [this] {
                               if (QWidget* amount = visibleWidget(QStringLiteral("amountLabel")))
                                   tap(amount);
                           }});
        m_steps.push_back({QStringLiteral("the cart closing again"),
                           [this] { return !visibleWidget(QStringLiteral("CartDetailsView")) && homeShown(); }, {}, {}});
    }
    m_steps.push_back({QStringLiteral("the call-to-action"), [this] { return homeShown(); }, QStringLiteral("before-pay"),
                       [this] {
                           std::printf("molvan-shop: tapping the call-to-action\n");
                           m_stage = Stage::waitingForOutcome;
                           if (QWidget* cta = callToAction())
                               tap(cta);
                       }});
}

// What is moving on the window: the sheet's parts' places and every fade under way. Unchanged from one
// poll to the next, nothing is moving.
QString ScriptedBuyer::motionSignature() const
{
    QString signature;
    if (!m_window)
        return signature;
    for (const auto* effect : m_window->findChildren<QGraphicsOpacityEffect*>()) {
        const auto* owner = qobject_cast<const QWidget*>(effect->parent());
        if (owner && owner->isVisible())
            signature += QStringLiteral("%1:%2;").arg(quintptr(effect)).arg(effect->opacity());
    }
    if (QWidget* sheet = visibleWidget(sheetName))
        for (const QWidget* part : sheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (part->isVisible()) {
                const QRect at = part->geometry();
                signature += QStringLiteral("%1,%2,%3,%4;").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
            }
    return signature;
}

// The sheet has come to rest: no fade and no move for a moment, so a screenshot shows the page whole.
bool ScriptedBuyer::sheetAtRest() const
{
    return m_clock.elapsed() - m_stillSince >= restMs;
}

bool ScriptedBuyer::heldFor(bool ready, qint64 now, qint64 forMs)
{
    if (!ready) {
        m_readySince.reset();
        return false;
    }
    if (!m_readySince) {
        m_readySince = now;
        return false;
    }
    return now - *m_readySince >= forMs;
}

void ScriptedBuyer::tick()
{
    if (m_stage == Stage::finished || m_acting)
        return;
    const qint64 now = m_clock.elapsed();
    if (const QString signature = motionSignature(); signature != m_lastMotion) {
        m_lastMotion = signature;
        m_stillSince = now;
    }
    if (now > qint64(m_timeoutSeconds) * 1000) {
        end(3, m_stage == Stage::waitingForHome
                   ? QStringLiteral("neither the home page's call-to-action nor the web checkout appeared on the sheet within %1 s%2")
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
            QTimer::singleShot(settleMs / 2, this, [this] {
                if (m_stage == Stage::waitingForHome)
                    shoot(QStringLiteral("sheet"));
            });
        }
        // The web checkout slides up over the sheet, whose button is still there beneath it.
        if (visibleWidget(webPageName)) {
            if (!heldFor(webPage() != nullptr, now, settleMs) || !sheetAtRest())
                return;
            shoot(QStringLiteral("web-checkout"));
            std::printf("molvan-shop: the web checkout is open in the sheet\n");
            m_stage = Stage::onWebPage;
            m_readySince.reset();
            return;
        }
        if (!heldFor(callToAction() != nullptr, now, settleMs) || !sheetAtRest())
            return;
        shoot(QStringLiteral("home"));
        std::printf("molvan-shop: home page shown\n");
        m_stage = Stage::lookingAround;
        m_readySince.reset();
        planSteps();
        return;
    }

    if (m_stage == Stage::lookingAround && !m_steps.empty()) {
        Step& step = m_steps.front();
        if (!m_stepStartedAt)
            m_stepStartedAt = now;
        if (now - *m_stepStartedAt > stepBoundMs) {
            end(3, QStringLiteral("the sheet did not show %1 within %2 s").arg(step.what).arg(stepBoundMs / 1000));
            return;
        }
        if (!heldFor(step.ready(), now, step.shot.isEmpty() ? 0 : settleMs) || (!step.shot.isEmpty() && !sheetAtRest()))
            return;
        Step current = std::move(step);
        m_steps.pop_front();
        m_readySince.reset();
        m_stepStartedAt.reset();
        if (!current.shot.isEmpty())
            shoot(current.shot);
        if (current.act)
            current.act();
        return;
    }

    if (m_stage == Stage::onWebPage) {
        if (!webPage())
            return; // the page slides away with the approval; the outcome follows
        if (!m_lastWebTap || now - *m_lastWebTap >= webTapEveryMs) {
            m_lastWebTap = now;
            tapPayOnWebPage();
        }
        return;
    }

    // Waiting for the outcome, then for the sheet to leave, so the last screenshot shows the shop again.
    if (!m_outcome)
        return;
    if (visibleWidget(sheetName) && now - *m_outcomeAt < 3000)
        return;
    shoot(QStringLiteral("outcome"));
    end(m_outcome->kind == Outcome::Kind::approved ? 0 : 1, m_outcome->describe());
}

void ScriptedBuyer::shoot(const QString& name)
{
    if (!m_window)
        return;
    const QString path = m_shots.filePath(QStringLiteral("%1-%2.png").arg(++m_shotNumber, 2, 10, QLatin1Char('0')).arg(name));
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
