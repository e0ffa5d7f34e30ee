#include "ui/details/ProfileLinkView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QPainter>

#include <algorithm>

namespace molvan {

ProfileLinkView::ProfileLinkView()
    : m_gestureLayer(new QWidget)
    , m_titleLabel(new InsetLabel)
    , m_arrowImage(new ui::ImageView)
    , m_dividerImage(new ui::ImageView)
{
    setObjectName("ProfileLinkView");
    ui::setTypeName(this, typeId());
    const auto& config = Paysheet::config();
    LabelMetrics::style(m_titleLabel, config.profilePageLinksFont, colorOf(ColorType::label), Qt::AlignLeft | Qt::AlignVCenter, true);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setText(QStringLiteral("PlaceHolder"));
    m_titleLabel->setContentInsets(config.labelInsets);
    m_arrowImage->setObjectName("arrowImage");
    m_arrowImage->setImage(image(ImageAsset::chevronRight));
    m_dividerImage->setObjectName("dividerImage");
    m_dividerImage->setImage(image(ImageAsset::line));
    // A faint rule on the sheet in either appearance, like the cart's lines (the drawing's own grey
    // glares on the dark sheet).
    m_dividerImage->setTemplateTint(color(config.colorSheet, ColorType::systemFill));
    m_gestureLayer->setObjectName("gestureLayer");
    m_gestureLayer->setAttribute(Qt::WA_TranslucentBackground);
    ui::addSubview(this, m_titleLabel);
    ui::addSubview(this, m_arrowImage);
    ui::addSubview(this, m_dividerImage);
    ui::addSubview(this, m_gestureLayer);
}

double ProfileLinkView::titleWidth(double width)
{
    // The title runs to the arrow, whose right edge is the divider's (90 % of the row, centred).
    const double dividerRight = (width + 0.9 * width) / 2;
    return std::max(0.0, dividerRight - Paysheet::config().tableCellButtonSize.width());
}

double ProfileLinkView::rowHeight(double width) const
{
    return LabelMetrics::insetHeight(m_titleLabel, titleWidth(width));
}

void ProfileLinkView::resizeEvent(QResizeEvent*)
{
    const double w = width();
    const double h = height();
    const double arrow = Paysheet::config().tableCellButtonSize.width();
    const double dividerWidth = 0.9 * w;
    const double dividerRight = (w + dividerWidth) / 2;
    const double dividerHeight = Paysheet::config().gridSize;
    const double titleHeight = rowHeight(w);
    ui::setFrame(m_titleLabel, QRectF(0, (h - titleHeight) / 2, titleWidth(w), titleHeight));
    ui::setFrame(m_arrowImage, QRectF(dividerRight - arrow, (h - arrow) / 2, arrow, arrow));
    ui::setFrame(m_dividerImage, QRectF((w - dividerWidth) / 2, h - dividerHeight, dividerWidth, dividerHeight));
    ui::setFrame(m_gestureLayer, QRectF(0, (h - titleHeight) / 2, w, titleHeight));
}

void ProfileLinkView::paintEvent(QPaintEvent*)
{
    // The row's background follows the appearance.
    QPainter(this).fillRect(rect(), color(Paysheet::config().colorSheet, ColorType::systemBackground));
}

} // namespace molvan
