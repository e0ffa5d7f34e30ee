#include "ui/currency/RateChangeView.h"

#include "events/Events.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/currency/CurrencyChoice.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/foundation/ViewUtilities.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QPainter>

namespace molvan {

namespace {

QWidget* makeLine(const char* name)
{
    auto* line = new QWidget;
    line->setObjectName(QString::fromLatin1(name));
    line->setAutoFillBackground(true);
    return line;
}

void fillWith(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

RateChangeView::RateChangeView()
    : m_centeredContainerView(new QWidget)
    , m_topLineOrnament(makeLine("rateTopLine"))
    , m_bottomLineOrnament(makeLine("rateBottomLine"))
    , m_shippingIcon(image(ImageAsset::lockIcon))
    , m_iconImageView(new ui::ImageView)
    , m_titleLabel(new QLabel)
    , m_learnMoreButton(new QPushButton)
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    m_centeredContainerView->setObjectName(QStringLiteral("rateCenteredContainer"));
    m_iconImageView->setObjectName(QStringLiteral("rateLockIcon"));
    ui::setFrame(m_iconImageView, Paysheet::config().tableCellIconSize);
    m_titleLabel->setObjectName(QStringLiteral("rateTitleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Paysheet::config().primaryFont);
    m_learnMoreButton->setObjectName(QStringLiteral("rateLearnMoreButton"));
    m_learnMoreButton->setFont(Paysheet::config().primaryFont);
    m_learnMoreButton->setCursor(Qt::PointingHandCursor);
    connect(m_learnMoreButton, &QPushButton::clicked, this, [this] { navigateToPolicyView(); });

    // One listener per notice, so every home page's notice follows the selection.
    const QPointer<RateChangeView> weak(this);
    Events::listenFor<EventTypeData::FISelected>(ui::describe(this).toStdString(), EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            if (weak)
                weak->cardSelected(selected.model.get());
        });
}

RateChangeView::~RateChangeView()
{
    // Parts never added to the notice are still ours.
    for (QWidget* part : std::initializer_list<QWidget*>{m_centeredContainerView, m_topLineOrnament, m_bottomLineOrnament, m_learnMoreButton})
        if (!part->parent())
            delete part;
    if (!m_iconImageView->parent())
        delete m_iconImageView;
    if (!m_titleLabel->parent())
        delete m_titleLabel;
}

std::shared_ptr<RateChangeView> RateChangeView::create()
{
    return ui::makeShared<RateChangeView>();
}

void RateChangeView::cardSelected(const FIModelBase* card)
{
    const CurrencyConversion* conversion = currency::firstPlanConversion(card);
    const bool changeable = conversion && conversion->canChangeConversionType();
    if (changeable && currency::isOrderOrAuthorize(card)) {
        updateData();
        m_shown = true;
        addSubviews();
        layoutChildren();
        update();
        return;
    }
    m_titleLabel->setText(QString());
}

void RateChangeView::updateData()
{
    m_iconImageView->setTemplateTint(colorOf(ColorType::label));
    m_iconImageView->setImage(m_shippingIcon ? *m_shippingIcon : QImage());
    setTextColor(m_titleLabel, colorOf(ColorType::label));
    setPlainText(m_titleLabel, L10n(QStringLiteral("COMPLIANCE_CONVERSION_RATE_COULD_CHANGE")));
    m_learnMoreButton->setText(L10n(QStringLiteral("COMPLIANCE_LEARN_MORE")));
    applyMolvanConfig(m_learnMoreButton, ColorType::transparent, ColorType::primary);
    fillWith(m_topLineOrnament, colorOf(ColorType::darkGrayHex979797));
    fillWith(m_bottomLineOrnament, colorOf(ColorType::darkGrayHex979797));
}

void RateChangeView::addSubviews()
{
    // Adding again only brings a part to the front: one set of parts however often the notice shows.
    ui::addSubview(this, m_topLineOrnament);
    ui::addSubview(this, m_bottomLineOrnament);
    ui::addSubview(this, m_centeredContainerView);
    ui::addSubview(this, m_learnMoreButton);
    ui::addSubview(m_centeredContainerView, m_iconImageView);
    ui::addSubview(m_centeredContainerView, m_titleLabel);
}

double RateChangeView::desiredHeight()
{
    return m_titleLabel->text().isEmpty() ? 0.0 : 38.0;
}

void RateChangeView::layoutChildren()
{
    if (!m_shown)
        return;
    const QRectF icon = Paysheet::config().tableCellIconSize;
    const QSize button = m_learnMoreButton->sizeHint();
    const double buttonLeft = width() - 27 - button.width();
    ui::setFrame(m_learnMoreButton, {buttonLeft, (height() - button.height()) / 2.0, double(button.width()), double(button.height())});
    ui::setFrame(m_topLineOrnament, {0, 0, double(width()), 1});
    ui::setFrame(m_bottomLineOrnament, {0, height() - 1.0, double(width()), 1});
    // The title keeps to its natural width, cut short before the button on a narrow screen.
    const double room = std::max(0.0, buttonLeft - 38 - icon.width() - m_centeredViewWidthPadding - 8);
    const double titleWidth = std::min<double>(m_titleLabel->sizeHint().width(), room);
    const double containerWidth = titleWidth + icon.width() + m_centeredViewWidthPadding;
    ui::setFrame(m_centeredContainerView, {38, (height() - icon.height()) / 2.0, containerWidth, icon.height()});
    ui::setFrame(m_iconImageView, {m_centeredViewWidthPadding, 0, icon.width(), icon.height()});
    const double titleHeight = m_titleLabel->sizeHint().height();
    ui::setFrame(m_titleLabel, {m_centeredViewWidthPadding + icon.width(), (icon.height() - titleHeight) / 2, titleWidth, titleHeight});
}

void RateChangeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void RateChangeView::paintEvent(QPaintEvent*)
{
    if (!m_shown)
        return;
    QPainter painter(this);
    // The sheet's light grey is a light-mode colour only; over the dark panel the notice takes the
    // system fill, so its light text stays readable.
    painter.fillRect(rect(), Appearance::current() == InterfaceStyle::dark ? colorOf(ColorType::systemFill)
                                                                           : colorOf(ColorType::lightGrayHexEAECED));
}

void RateChangeView::navigateToPolicyView()
{
    Paysheet::presentPage(QStringLiteral("RateProtectionInfoPage"));
}

void RateChangeView::willChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change == HeightChange::noChange)
        return;
    animation([self = QPointer<RateChangeView>(this)] {
        if (self)
            ui::setAlpha(self, 0.0);
    });
}

void RateChangeView::didChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change == HeightChange::noChange)
        return;
    animation([self = QPointer<RateChangeView>(this)] {
        if (self)
            ui::setAlpha(self, 1.0);
    });
}

} // namespace molvan
