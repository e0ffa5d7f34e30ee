#include "ui/currency/CurrencyOptionView.h"

#include "analytics/Analytics.h"
#include "platform/ui/Font.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "ui/currency/CurrencyChoice.h"
#include "ui/currency/CurrencyOptionVM.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

namespace {

QLabel* makeLabel(QWidget* parent, const QFont& font, const char* name)
{
    return makeTextLabel(parent, font, name, Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

CurrencyOptionView::CurrencyOptionView()
    : m_currencyPicker(new ui::SegmentedControl(this))
    , m_titleLabel(makeLabel(this, Paysheet::config().secondaryFont, "optionTitleLabel"))
    , m_amountLabel(makeLabel(this, Paysheet::config().primaryFont, "optionAmountLabel"))
    , m_conversionLabel(makeLabel(this, Paysheet::config().secondaryFont, "optionConversionLabel"))
    , m_smallPrintLabel(makeLabel(this, Paysheet::config().boldFont, "optionSmallPrintLabel"))
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    m_currencyPicker->setObjectName(QStringLiteral("currencyPicker"));
    setupUI();
}

CurrencyOptionView::~CurrencyOptionView() = default;

std::shared_ptr<CurrencyOptionView> CurrencyOptionView::create()
{
    return ui::makeShared<CurrencyOptionView>();
}

CurrencyOptionVM* CurrencyOptionView::viewModel()
{
    if (!m_viewModel && !m_makingModel) {
        // Refreshes asked for while the model replays the bus find it not yet stored and skip; the view
        // refreshes itself right after.
        m_makingModel = true;
        m_viewModel = CurrencyOptionVM::create(this);
        m_makingModel = false;
    }
    return m_viewModel.get();
}

void CurrencyOptionView::setupUI()
{
    updateData();
    m_currencyPicker->setTitleFont(ui::systemFont(15));
    connect(m_currencyPicker, &ui::SegmentedControl::valueChanged, this, [self = QPointer<CurrencyOptionView>(this)] {
        if (self)
            self->choose();
    });
    applyColors();
    setTextColor(m_smallPrintLabel, colorOf(ColorType::secondaryLabel));
}

void CurrencyOptionView::applyColors()
{
    const auto& sheet = Paysheet::config().colorSheet;
    m_currencyPicker->setSelectedSegmentTintColor(color(sheet, ColorType::primary));
    // The selected title is drawn on the primary blue: the sheet's button text colour reads there in both
    // appearances (the system background would be black on blue in dark mode).
    m_currencyPicker->setTitleColors(color(sheet, ColorType::label), color(sheet, ColorType::buttonNormalText));
    setTextColor(m_titleLabel, colorOf(ColorType::secondaryLabel));
    setTextColor(m_amountLabel, colorOf(ColorType::label));
    setTextColor(m_conversionLabel, colorOf(ColorType::secondaryLabel));
}

void CurrencyOptionView::choose()
{
    CurrencyOptionVM* model = viewModel();
    if (!model)
        return;
    const bool useMolvan = m_currencyPicker->selectedSegmentIndex() == 0;
    const QString code = useMolvan ? model->userCurrency() : model->cartCurrency();
    Analytics::trackClick(TrackingEventName::currencyOptionTapped, CodeLocation::here("setupUI()"), TrackingOutcome::clicked,
        TrackingState::currencyConversion, code.toStdString(), TrackingViewName::currencyConversionScreen,
        TrackingViewName::currencyConversionView);
    // The page redraws from the model's own listener, before this returns.
    model->conversionChanged(useMolvan);
}

void CurrencyOptionView::updateData()
{
    CurrencyOptionVM* model = viewModel();
    if (!model)
        return;
    m_currencyPicker->removeAllSegments();
    m_currencyPicker->insertSegment(currency::buyerCurrencyTitle(model->userCurrency()), 0);
    m_currencyPicker->insertSegment(currency::cartCurrencyTitle(model->cartCurrency()), 1);
    setPlainText(m_titleLabel, model->titleText());
    setPlainText(m_amountLabel, model->amountText());
    m_currencyPicker->setSelectedSegmentIndex(model->useMolvan() ? 0 : 1);
    setPlainText(m_conversionLabel, model->conversionText());
    setPlainText(m_smallPrintLabel, model->smallPrintText());
    applyColors();
    setTextColor(m_smallPrintLabel, model->smallPrintColor());
    layoutChildren();
}

double CurrencyOptionView::desiredHeight()
{
    const auto& config = Paysheet::config();
    double height = 2 * config.inset;
    // At the column's width on the page, which the view may not have been given yet.
    const double column = rowWidth() * 0.9;
    for (const QLabel* label : {m_titleLabel, m_amountLabel, m_conversionLabel, m_smallPrintLabel})
        if (!label->text().isEmpty())
            height += heightOfText(label, column) + config.gridSize;
    return height;
}

void CurrencyOptionView::layoutChildren()
{
    // A column 90 % of the view's width, centred: the picker, then the lines that have text, 8 apart.
    const double grid = Paysheet::config().gridSize;
    const double columnWidth = width() * 0.9;
    const double left = (width() - columnWidth) / 2;
    ui::setFrame(m_currencyPicker, {left, 0, columnWidth, 2 * Paysheet::config().inset - grid});
    double y = 2 * Paysheet::config().inset;
    for (QLabel* label : {m_titleLabel, m_amountLabel, m_conversionLabel, m_smallPrintLabel}) {
        const double h = heightOfText(label, columnWidth);
        ui::setFrame(label, {left, y, columnWidth, h});
        if (h > 0)
            y += h + grid;
    }
}

void CurrencyOptionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

} // namespace molvan
