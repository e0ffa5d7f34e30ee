#include "ui/funding/SplitBalanceRow.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace molvan {

namespace {

using A = ui::Attribute;

// The orange box: a light fill inside a darker one-point border.
class AlertBox final : public QWidget {
public:
    explicit AlertBox(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("alertBox"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& sheet = Paysheet::config().colorSheet;
        QPainter p(this);
        p.fillRect(rect(), color(sheet, ColorType::lightOrange));
        p.setPen(QPen(color(sheet, ColorType::darkOrange), 1.0));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

QLabel* makeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ui::setTranslatesAutoresizingMask(label, false);
    return label;
}

} // namespace

SplitBalanceRow::SplitBalanceRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SplitBalanceRow"));
    ui::setTypeName(this, typeId());
    const auto& config = Paysheet::config();

    m_balanceLabel = makeLabel(this, QStringLiteral("balanceLabel"));
    m_usageSwitch = new ui::Switch(this);
    m_usageSwitch->setObjectName(QStringLiteral("usageSwitch"));
    m_usageSwitch->setOn(true);
    m_usageSwitch->setOnTint(color(config.colorSheet, ColorType::systemGreen));
    m_alertButton = new ui::Button(this);
    m_alertButton->setObjectName(QStringLiteral("alertButton"));
    m_alertBox = new AlertBox(this);
    m_alertBox->setAttribute(Qt::WA_TranslucentBackground, false);
    m_alertImageView = new ui::ImageView(m_alertBox);
    m_alertImageView->setObjectName(QStringLiteral("alertImageView"));
    ui::setFrame(m_alertImageView, config.tableCellIconSize);
    m_alertLabel = makeLabel(m_alertBox, QStringLiteral("alertLabel"));
    m_alertLabel->setFont(config.secondaryFont);
    m_closeButton = new ui::Button(m_alertBox);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));

    setupViews();
    connect(m_usageSwitch, &ui::Switch::valueChanged, this, [this](bool on) { switchAction(on); });
}

SplitBalanceRow::~SplitBalanceRow()
{
    ui::Constraint::deactivate(m_constraints);
    ui::Constraint::deactivate({m_showAlertConstraint, m_hideAlertConstraint});
}

void SplitBalanceRow::setupViews()
{
    const auto& config = Paysheet::config();
    const double g = config.gridSize;
    setTextColor(m_balanceLabel, colorOf(ColorType::label));
    m_balanceLabel->setFont(config.boldFont);
    setTextColor(m_alertLabel, color(config.colorSheet, ColorType::blackText));

    // The box lies over the text, switch and alert button; its icon, text and close button over it.
    // The box's parts are its children, so they slide with it and are clipped by it.
    for (QWidget* view : std::initializer_list<QWidget*>{m_balanceLabel, m_usageSwitch, m_alertButton, m_alertBox})
        ui::addSubview(this, view);
    for (QWidget* view : std::initializer_list<QWidget*>{m_alertImageView, m_alertLabel, m_closeButton})
        ui::addSubview(m_alertBox, view);
    for (QWidget* view : ui::recursiveSubviews(this))
        ui::setTranslatesAutoresizingMask(view, false);
    ui::setTranslatesAutoresizingMask(this, false);

    connect(m_alertButton, &QAbstractButton::clicked, this, [this] { showAlert(); });
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { hideAlert(); });

    m_showAlertConstraint = ui::anchor(m_alertBox, A::left).equalTo(ui::anchor(this, A::left), leftOpenSpace);
    m_hideAlertConstraint = ui::anchor(m_alertBox, A::left).equalTo(ui::anchor(this, A::right), hiddenOffset);

    const QSizeF icon = config.tableCellIconSize.size();
    const QSizeF button = config.tableCellButtonSize.size();
    m_constraints = {
        ui::anchor(m_balanceLabel, A::centerY).equalTo(ui::anchor(m_usageSwitch, A::centerY)),
        ui::anchor(m_balanceLabel, A::left).equalTo(ui::anchor(this, A::left)),
        ui::anchor(m_balanceLabel, A::right).equalTo(ui::anchor(m_usageSwitch, A::left)),
        ui::anchor(m_usageSwitch, A::centerY).equalTo(ui::anchor(this, A::centerY)),
        ui::anchor(m_usageSwitch, A::right).equalTo(ui::anchor(this, A::right)),
        ui::anchor(m_usageSwitch, A::width).equalTo(m_usageSwitch->sizeHint().width()),
        ui::anchor(m_usageSwitch, A::height).equalTo(m_usageSwitch->sizeHint().height()),
        ui::anchor(m_alertBox, A::top).equalTo(ui::anchor(this, A::top)),
        ui::anchor(m_alertBox, A::bottom).equalTo(ui::anchor(this, A::bottom)),
        // As wide as the row it covers (children never draw outside their row).
        ui::anchor(m_alertBox, A::width).equalTo(ui::anchor(this, A::width), -leftOpenSpace),
        m_hideAlertConstraint,
        ui::anchor(m_alertLabel, A::centerY).equalTo(ui::anchor(m_alertBox, A::centerY)),
        ui::anchor(m_alertLabel, A::leading).equalTo(ui::anchor(m_alertImageView, A::trailing), g),
        ui::anchor(m_alertButton, A::right).equalTo(ui::anchor(this, A::right), -g),
        ui::anchor(m_alertButton, A::width).equalTo(icon.width()),
        ui::anchor(m_alertButton, A::height).equalTo(icon.height()),
        ui::anchor(m_alertButton, A::centerY).equalTo(ui::anchor(this, A::centerY)),
        ui::anchor(m_alertImageView, A::left).equalTo(ui::anchor(m_alertBox, A::left), 2 * g),
        ui::anchor(m_alertImageView, A::width).equalTo(icon.width()),
        ui::anchor(m_alertImageView, A::height).equalTo(icon.height()),
        ui::anchor(m_alertImageView, A::centerY).equalTo(ui::anchor(m_alertBox, A::centerY)),
        ui::anchor(m_closeButton, A::centerY).equalTo(ui::anchor(m_alertBox, A::centerY)),
        ui::anchor(m_closeButton, A::width).equalTo(button.width()),
        ui::anchor(m_closeButton, A::height).equalTo(button.height()),
        ui::anchor(m_closeButton, A::right).equalTo(ui::anchor(m_alertBox, A::right), -2 * g),
        ui::anchor(m_alertLabel, A::right).equalTo(ui::anchor(m_closeButton, A::left), -g),
    };
    ui::Constraint::activate(m_constraints);
}

void SplitBalanceRow::configure(const BalanceEntry& entry)
{
    m_rowPlans = entry.plans;
    setPlainText(m_balanceLabel, entry.message.value_or(QString()));
    ui::setAlpha(m_balanceLabel, entry.disabled ? 0.5 : 1.0);
    m_usageSwitch->setOn(entry.selected);
    ui::setHidden(m_usageSwitch, entry.disabled);
    ui::setHidden(m_alertButton, !entry.disabled);
    setPlainText(m_alertLabel, entry.disableMessage.value_or(QString()));
    if (!entry.disabled)
        hideAlert();
}

void SplitBalanceRow::setupImages()
{
    m_alertButton->setImage(image(ImageAsset::attention));
    m_alertImageView->setImage(image(ImageAsset::attention));
    m_closeButton->setImage(image(ImageAsset::closeX));
}

void SplitBalanceRow::setSwitchOn(bool on)
{
    m_usageSwitch->setOn(on);
}

void SplitBalanceRow::switchAction(bool on)
{
    if (!m_delegate)
        return;
    m_delegate->balanceRowToggled(on, m_balanceEntry ? m_balanceEntry->fundingInstrumentId : std::nullopt);
}

bool SplitBalanceRow::isAlertShown() const
{
    return m_showAlertConstraint->isActive();
}

void SplitBalanceRow::showAlert()
{
    slideAlert(true);
}

void SplitBalanceRow::hideAlert()
{
    slideAlert(false);
}

void SplitBalanceRow::slideAlert(bool show)
{
    // Already resting there, or on its way: nothing to draw.
    if ((show ? m_showAlertConstraint : m_hideAlertConstraint)->isActive())
        return;
    // The constraints say where the box rests; the slide there is drawn by animating its offset from
    // where it was back to none.
    const double before = ui::frame(m_alertBox).x() + ui::translation(m_alertBox).x();
    ui::Constraint::deactivate({show ? m_hideAlertConstraint : m_showAlertConstraint});
    ui::Constraint::activate({show ? m_showAlertConstraint : m_hideAlertConstraint});
    ui::layoutIfNeeded(this);
    const double after = ui::frame(m_alertBox).x();
    QPointer<QWidget> box = m_alertBox;
    ui::performWithoutAnimation([&] { ui::setTranslation(box, {before - after, 0}); });
    ui::animate(platform::seconds(alertDuration), [box] {
        if (box)
            ui::setTranslation(box, {0, 0});
    });
}

double SplitBalanceRow::heightAt(double width) const
{
    const QSize toggle = m_usageSwitch->sizeHint();
    const double text = heightOfText(m_balanceLabel, std::max(0.0, width - toggle.width()));
    return std::max(text, double(toggle.height()));
}

double SplitBalanceRow::desiredHeight()
{
    return heightAt(width());
}

} // namespace molvan
