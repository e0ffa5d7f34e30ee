#include "ui/currency/SeventyTwoHourConversionView.h"

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/ui/Font.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "ui/currency/CurrencyChoice.h"
#include "ui/currency/SpacedTextLabel.h"
#include "ui/foundation/L10n.h"
#include "ui/foundation/ViewUtilities.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <algorithm>
#include <utility>

namespace molvan {

namespace {

template<typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QFont& font, const char* name)
{
    return makeTextLabel<Label>(parent, font, name, Qt::AlignHCenter | Qt::AlignTop);
}

// The height a label's text takes at its width, never less than `least`.
double wrappedHeight(const QLabel* label, double width, double least)
{
    if (const auto* spaced = qobject_cast<const SpacedTextLabel*>(label))
        return std::max(least, spaced->spacedHeight(width));
    return std::max(least, label->text().isEmpty() ? 0.0 : ui::textHeight(label->text(), label->font(), width));
}

} // namespace

SeventyTwoHourConversionView::SeventyTwoHourConversionView()
    : m_currencyPicker(new ui::SegmentedControl(this))
    , m_titleLabel(makeLabel(this, Paysheet::config().systemFont15, "seventyTwoTitleLabel"))
    , m_amountLabel(makeLabel(this, Paysheet::config().systemFont30, "seventyTwoAmountLabel"))
    , m_conversionLabel(makeLabel<SpacedTextLabel>(this, Paysheet::config().systemFont15, "seventyTwoConversionLabel"))
    , m_smallPrintLabel(makeLabel(this, Paysheet::config().systemFont13, "seventyTwoSmallPrintLabel"))
    , m_seventyTwoHourLabel(makeLabel<SpacedTextLabel>(this, Paysheet::config().systemFont13, "seventyTwoHourLabel"))
    , m_seeMoreLabel(makeLabel(this, Paysheet::config().systemFont13, "seventyTwoSeeMoreLabel"))
    , m_continueButton(new QPushButton(this))
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    m_currencyPicker->setObjectName(QStringLiteral("seventyTwoPicker"));
    m_currencyPicker->setTitleFont(ui::systemFont(15));
    m_continueButton->setObjectName(QStringLiteral("seventyTwoContinueButton"));
    m_continueButton->setFont(Paysheet::config().boldFont);
    m_continueButton->setCursor(Qt::PointingHandCursor);
    connect(m_currencyPicker, &ui::SegmentedControl::valueChanged, this, [self = QPointer<SeventyTwoHourConversionView>(this)] {
        const bool value = !self || self->m_currencyPicker->selectedSegmentIndex() == 0;
        Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = value});
    });
    connect(m_continueButton, &QPushButton::clicked, this, [this] { navigateHome(); });
    showProviderConversion();
    registerListeners();
}

SeventyTwoHourConversionView::~SeventyTwoHourConversionView() = default;

std::shared_ptr<SeventyTwoHourConversionView> SeventyTwoHourConversionView::create()
{
    return ui::makeShared<SeventyTwoHourConversionView>();
}

QLabel* SeventyTwoHourConversionView::conversionLabel() const
{
    return m_conversionLabel;
}

QLabel* SeventyTwoHourConversionView::seventyTwoHourLabel() const
{
    return m_seventyTwoHourLabel;
}

void SeventyTwoHourConversionView::registerListeners()
{
    const std::string id = ui::describe(this).toStdString();
    const QPointer<SeventyTwoHourConversionView> weak(this);
    m_registering = true;
    Events::listenFor<EventTypeData::uiCurrencyConversionChanged>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::uiCurrencyConversionChanged& changed, const ErrorPtr&) {
            if (!weak)
                return;
            weak->m_useMolvan = changed.value;
            weak->showCurrentLayout();
        });
    Events::listenFor<EventTypeData::FISelected>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            const CurrencyConversion* conversion = currency::firstPlanConversion(selected.model.get());
            if (!weak || !conversion)
                return;
            // The conversion the row records for this card, so the page shows what will be sent.
            weak->m_useMolvan = currency::usesMolvan(*conversion);
            weak->update(*conversion);
        });
    Events::listenFor<EventTypeData::gqlPayload>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (weak && payload.result && *payload.result)
                weak->handle((*payload.result)->data().checkoutSession());
        });
    m_registering = false;
    if (const auto recorded = currency::recordedChoice(); recorded && *recorded != m_useMolvan) {
        m_useMolvan = *recorded;
        showCurrentLayout();
    }
}

void SeventyTwoHourConversionView::update(const CurrencyConversion& conversion)
{
    m_texts.take(conversion);
    showCurrentLayout();
}

void SeventyTwoHourConversionView::handle(const CheckoutSession& session)
{
    m_texts.take(session);
    // The session's selections heard the payload first and took its plan's conversion.
    if (const auto recorded = currency::recordedChoice(); recorded && !m_registering)
        m_useMolvan = *recorded;
    showCurrentLayout();
}

void SeventyTwoHourConversionView::showCurrentLayout()
{
    if (m_useMolvan)
        showProviderConversion();
    else
        showVendorConversion();
}

void SeventyTwoHourConversionView::rebuildPicker()
{
    const auto& sheet = Paysheet::config().colorSheet;
    m_currencyPicker->setSelectedSegmentTintColor(color(sheet, ColorType::primary));
    m_currencyPicker->setTitleColors(colorOf(ColorType::label), color(sheet, ColorType::buttonNormalText));
    m_currencyPicker->removeAllSegments();
    m_currencyPicker->insertSegment(currency::buyerCurrencyTitle(m_texts.userCurrency), 0);
    m_currencyPicker->insertSegment(currency::cartCurrencyTitle(m_texts.cartCurrency), 1);
    m_currencyPicker->setSelectedSegmentIndex(m_useMolvan ? 0 : 1);
    for (QLabel* label : std::initializer_list<QLabel*>{m_titleLabel, m_amountLabel, m_conversionLabel, m_seeMoreLabel,
             m_seventyTwoHourLabel})
        setTextColor(label, colorOf(ColorType::label));
}

void SeventyTwoHourConversionView::styleContinueButton()
{
    applyMolvanConfig(m_continueButton, ColorType::callToActionBlueButton0070BA, ColorType::buttonNormalText, u" border-radius: 24px;");
}

void SeventyTwoHourConversionView::showProviderConversion()
{
    ui::setHidden(m_smallPrintLabel, false);
    ui::setHidden(m_seventyTwoHourLabel, false);
    ui::setHidden(m_seeMoreLabel, true);
    rebuildPicker();
    setPlainText(m_titleLabel, L10n(QStringLiteral("CONVERSION_YOU_WILL_PAY")));
    setPlainText(m_amountLabel, currency::orUnavailable(m_texts.userAmount));
    m_conversionLabel->setLineSpacing(0);
    setPlainText(m_conversionLabel,
        currency::formatted(L10n(QStringLiteral("COMPLIANCE_CONVERSION_RATE")), currency::orUnavailable(m_texts.spreadString)));
    setPlainText(m_smallPrintLabel, L10n(QStringLiteral("CONVERSION_CURRENCY_CONVERSION_SPREAD")));
    setTextColor(m_smallPrintLabel, color(Paysheet::config().colorSheet, ColorType::secondaryLabel));
    m_seventyTwoHourLabel->setLineSpacing(10);
    setPlainText(m_seventyTwoHourLabel, L10n(QStringLiteral("COMPLIANCE_RATE_PROTECTION_DESCRIPTION_SHORT")));
    setPlainText(m_seeMoreLabel, L10n(QStringLiteral("COMPLIANCE_SEE_MORE")));
    m_continueButton->setText(currency::buyerCurrencyTitle(m_texts.userCurrency));
    styleContinueButton();
    layoutChildren();
}

void SeventyTwoHourConversionView::showVendorConversion()
{
    ui::setHidden(m_smallPrintLabel, true);
    ui::setHidden(m_seventyTwoHourLabel, true);
    ui::setHidden(m_seeMoreLabel, true);
    rebuildPicker();
    setPlainText(m_titleLabel, L10n(QStringLiteral("CONVERSION_YOU_WILL_PAY")));
    setPlainText(m_amountLabel, currency::orUnavailable(m_texts.cartAmount));
    m_conversionLabel->setLineSpacing(10);
    setPlainText(m_conversionLabel, L10n(QStringLiteral("COVERSION_CONVERT_WITH_CARD_ISSUER_PROMT")));
    m_continueButton->setText(currency::cartCurrencyTitle(m_texts.cartCurrency));
    styleContinueButton();
    layoutChildren();
}

void SeventyTwoHourConversionView::layoutChildren()
{
    if (!QWidget::isVisible()) {
        m_layoutPending = true;
        return;
    }
    m_layoutPending = false;
    layoutChildren(width(), Placement::place);
}

double SeventyTwoHourConversionView::layoutChildren(double w, Placement placement)
{
    const auto setFrame = [placement](QWidget* view, const QRectF& frame) {
        if (placement == Placement::place)
            ui::setFrame(view, frame);
    };
    setFrame(m_currencyPicker, {14, 39, std::max(0.0, w - 28), 32});
    double y = 39 + 32 + 25;
    const double title = wrappedHeight(m_titleLabel, w, 17);
    setFrame(m_titleLabel, {0, y, w, title});
    y += title + 3;
    const double amount = wrappedHeight(m_amountLabel, w, 36);
    setFrame(m_amountLabel, {0, y, w, amount});
    y += amount + 17;
    // The conversion line takes the height its text wraps to, so a long prompt is never cut off.
    const double conversion = wrappedHeight(m_conversionLabel, std::max(0.0, w - 40), 0);
    setFrame(m_conversionLabel, {20, y, std::max(0.0, w - 40), conversion});
    y += conversion;
    double bottom = y;
    // A little below the conversion line: tucked up under it, the two lines would overlap.
    y += 4;
    const double smallPrint = wrappedHeight(m_smallPrintLabel, std::max(0.0, w - 64), 17);
    setFrame(m_smallPrintLabel, {32, y, std::max(0.0, w - 64), smallPrint});
    y += smallPrint + 24;
    const double note = wrappedHeight(m_seventyTwoHourLabel, std::max(0.0, w - 46), 0);
    setFrame(m_seventyTwoHourLabel, {23, y, std::max(0.0, w - 46), note});
    y += note;
    if (!m_seventyTwoHourLabel->isHidden())
        bottom = y;
    if (placement == Placement::measure)
        return bottom;
    ui::setFrame(m_seeMoreLabel, {23, y, std::max(0.0, w - 46), 17});
    ui::setFrame(m_continueButton, {16, height() - 16.0 - 48, std::max(0.0, w - 32), 48});
    // Elide a long currency code on the button rather than spill past its rounded ends.
    const QString full = m_useMolvan ? currency::buyerCurrencyTitle(m_texts.userCurrency) : currency::cartCurrencyTitle(m_texts.cartCurrency);
    m_continueButton->setText(m_continueButton->fontMetrics().elidedText(full, Qt::ElideRight, std::max(0, int(w) - 80)));
    return bottom;
}

double SeventyTwoHourConversionView::desiredHeight()
{
    const auto& config = Paysheet::config();
    // Everything at the width the page gives the view, which it may not have been given yet.
    const double w = rowWidth();
    const std::pair<const QLabel*, double> lines[] = {{m_titleLabel, w}, {m_amountLabel, w}, {m_conversionLabel, w - 40},
        {m_smallPrintLabel, w - 64}, {m_seventyTwoHourLabel, w - 46}, {m_seeMoreLabel, w - 46}};
    double labels = 0;
    for (const auto& [label, width] : lines)
        if (!label->text().isEmpty())
            labels += wrappedHeight(label, std::max(0.0, width), 0) + config.gridSize;
    const double asked = 2 * config.inset + labels + m_continueButton->sizeHint().height() + 112;
    // Never less than what the laid-out lines and the button need.
    return std::max(asked, layoutChildren(w, Placement::measure) + 16 + 48 + 16);
}

void SeventyTwoHourConversionView::navigateHome()
{
    Paysheet::presentPage(QStringLiteral("HomePage"));
}

void SeventyTwoHourConversionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void SeventyTwoHourConversionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_layoutPending)
        layoutChildren();
}

} // namespace molvan
