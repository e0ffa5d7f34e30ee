#include "ui/currency/CurrencyView.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "events/Events.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/currency/CurrencyVM.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/foundation/ViewUtilities.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <algorithm>

namespace molvan {

namespace {

ui::ImageView* makeIcon(QWidget* parent, const QRectF& size, const char* name)
{
    auto* icon = new ui::ImageView(parent);
    icon->setObjectName(QString::fromLatin1(name));
    ui::setFrame(icon, size);
    icon->setTemplateTint(colorOf(ColorType::label));
    return icon;
}

} // namespace

CurrencyView::CurrencyView()
    : m_titleLabel(makeTextLabel(nullptr, Paysheet::config().primaryFont, "currencyTitleLabel"))
    , m_amountLabel(makeTextLabel(nullptr, Paysheet::config().secondaryFont, "currencyAmountLabel"))
    , m_paymentLabel(makeTextLabel(nullptr, Paysheet::config().secondaryFont, "currencyPaymentLabel"))
    , m_iconImage(makeIcon(this, Paysheet::config().tableCellIconSize, "currencyIcon"))
    , m_detailChevron(makeIcon(this, Paysheet::config().tableCellButtonSize, "currencyChevron"))
    , m_titleHolder(new QWidget(this))
    , m_conversionButton(new QPushButton(m_titleHolder))
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    m_titleHolder->setObjectName(QStringLiteral("currencyTitleHolder"));
    m_conversionButton->setObjectName(QStringLiteral("currencyConversionButton"));
    m_conversionButton->setText(L10n(QStringLiteral("CONVERSION_SEE_CONVERSION_OPTIONS_LABEL")));
    m_conversionButton->setFont(Paysheet::config().boldFont);
    m_conversionButton->setCursor(Qt::PointingHandCursor);
    connect(m_conversionButton, &QPushButton::clicked, this, [this] { conversionButtonAction(); });
    // The view model replays what the bus holds while it is made; the row is refreshed after it is stored.
    m_viewModel = CurrencyVM::create(this);
    setUpViews();
}

CurrencyView::~CurrencyView() = default;

std::shared_ptr<CurrencyView> CurrencyView::create()
{
    return ui::makeShared<CurrencyView>();
}

void CurrencyView::setUpViews()
{
    m_titleLabel->setFont(Paysheet::config().boldFont);
    m_titleLabel->setParent(m_titleHolder);
    m_amountLabel->setParent(m_titleHolder);
    m_paymentLabel->setParent(m_titleHolder);
    ui::addSubview(this, m_detailChevron);
    updateData();
}

void CurrencyView::updateData()
{
    if (!m_viewModel)
        return;
    for (QLabel* label : {m_titleLabel, m_amountLabel, m_paymentLabel})
        setTextColor(label, colorOf(ColorType::label));
    m_iconImage->setTemplateTint(colorOf(ColorType::label));
    m_detailChevron->setTemplateTint(colorOf(ColorType::label));
    m_iconImage->setImage(image(ImageAsset::calculator));
    const bool molvan = m_viewModel->useMolvan();
    setPlainText(m_titleLabel, L10n(molvan ? QStringLiteral("CONVERSION_MOLVAN_CONVERSION_RATE_NO_PARAM")
                                           : QStringLiteral("CONVERT_WITH_CARD_ISSUER")));
    setPlainText(m_amountLabel, m_viewModel->amountText());
    setPlainText(m_paymentLabel, molvan ? L10n(QStringLiteral("CONVERSION_CURRENCY_CONVERSION_SPREAD")).text() : QString());
    updateAccessory();
    layoutChildren();
}

void CurrencyView::updateAccessory()
{
    const bool selectable = canSelectRow();
    m_detailChevron->setImage(selectable ? image(ImageAsset::chevronRight) : QImage());
    ui::setHidden(m_detailChevron, !selectable);
    ui::setHidden(m_conversionButton, !selectable);
    applyMolvanConfig(m_conversionButton, ColorType::transparent, ColorType::primary, u" text-align: left; padding: 0px;");
}

double CurrencyView::textWidth(double rowWidth)
{
    const auto& config = Paysheet::config();
    const double holderLeft = config.tableCellIconSize.width() + config.gridSize;
    const double holderRight = rowWidth - config.tableCellButtonSize.width() - config.gridSize;
    return std::max(0.0, holderRight - holderLeft);
}

double CurrencyView::desiredHeight()
{
    const double grid = Paysheet::config().gridSize;
    const double button = m_conversionButton->isHidden() ? 0.0 : m_conversionButton->sizeHint().height();
    // The gap between the title and the amount is counted too, so the button is never cut off.
    const double gap = m_amountLabel->text().isEmpty() ? 0.0 : grid;
    // Measured at the width the texts get in the row, which the row may not have been given yet.
    const double w = textWidth(rowWidth());
    return button + heightOfText(m_titleLabel, w) + gap + heightOfText(m_amountLabel, w) + heightOfText(m_paymentLabel, w) + 2 * grid;
}

void CurrencyView::layoutChildren()
{
    const double grid = Paysheet::config().gridSize;
    const QRectF icon = Paysheet::config().tableCellIconSize;
    const QRectF chevron = Paysheet::config().tableCellButtonSize;
    ui::setFrame(m_iconImage, {0, grid, icon.width(), icon.height()});
    ui::setFrame(m_detailChevron, {width() - chevron.width(), (height() - chevron.height()) / 2, chevron.width(), chevron.height()});
    const double w = textWidth(width());
    ui::setFrame(m_titleHolder, {icon.width() + grid, grid, w, std::max(0.0, height() - 2 * grid)});
    double y = 0;
    const double title = heightOfText(m_titleLabel, w);
    ui::setFrame(m_titleLabel, {0, y, w, title});
    y += title + (m_amountLabel->text().isEmpty() ? 0.0 : grid);
    const double amount = heightOfText(m_amountLabel, w);
    ui::setFrame(m_amountLabel, {0, y, w, amount});
    y += amount;
    const double payment = heightOfText(m_paymentLabel, w);
    ui::setFrame(m_paymentLabel, {0, y, w, payment});
    y += payment;
    ui::setFrame(m_conversionButton, {0, y, w, std::max(0.0, ui::frame(m_titleHolder).height() - y)});
}

void CurrencyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

bool CurrencyView::canSelectRow() const
{
    return m_viewModel && m_viewModel->canChangeConversionType();
}

QString CurrencyView::pageToOpen() const
{
    return m_viewModel && m_viewModel->hasOrderOrAuthorizeIntent() ? QStringLiteral("SeventyTwoHourConversionPage")
                                                                     : QStringLiteral("CurrencyConversionPage");
}

void CurrencyView::didSelectRow()
{
    Events::fire(EventTypeData::setNewProfileImage{.image = image(ImageAsset::calculator), .animated = true});
    Analytics::trackClick(TrackingEventName::currencyConversionOptionsClicked, CodeLocation::here("didSelectRow()"),
        TrackingOutcome::clicked, TrackingState::review, std::nullopt, TrackingViewName::reviewYourInformationScreen,
        TrackingViewName::currencyConversionView);
    Paysheet::presentPage(pageToOpen());
}

void CurrencyView::conversionButtonAction()
{
    if (!canSelectRow())
        return;
    TrackApp::updateCurrencyVisiblilty(true, false, true, CodeLocation::here("conversionButtonAction(_:)"));
    Paysheet::presentPage(pageToOpen());
}

void CurrencyView::willChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change == HeightChange::noChange)
        return;
    animation([self = QPointer<CurrencyView>(this)] {
        if (self)
            ui::setAlpha(self, 0.0);
    });
}

void CurrencyView::didChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange && !m_curVisibility) {
        ui::setAlpha(this, 1.0);
        return;
    }
    animation([self = QPointer<CurrencyView>(this)] {
        if (self)
            ui::setAlpha(self, 1.0);
    });
}

} // namespace molvan
