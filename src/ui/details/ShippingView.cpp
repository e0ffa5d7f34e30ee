#include "ui/details/ShippingView.h"

#include "analytics/TrackUser.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

namespace {

double grid()
{
    return Paysheet::config().gridSize;
}

} // namespace

ShippingView::ShippingView()
{
    makeSubviews();
    auto model = ShippingViewVM::make(this);
    m_viewModel = model;
    model->requestData();
    setupUI();
}

ShippingView::ShippingView(std::shared_ptr<ShippingViewModel> viewModel)
    : m_viewModel(std::move(viewModel))
{
    makeSubviews();
    setupUI();
}

ShippingView::~ShippingView()
{
    // The model may outlive the row (the bus's listeners hold it weakly, a list keeps its own).
    if (auto* own = dynamic_cast<ShippingViewVM*>(m_viewModel.get()); own && own->view() == this)
        own->setView(nullptr);
}

void ShippingView::makeSubviews()
{
    setObjectName("ShippingView");
    ui::setTypeName(this, typeId());
    // Laid out by its cell's constraints, not by a frame of its own.
    ui::setTranslatesAutoresizingMask(this, false);
    const auto& config = Paysheet::config();
    m_shipToAndFullNameLabel = new QLabel;
    m_fullAddressLabel = new QLabel;
    m_iconImage = new ui::ImageView;
    m_titleContainer = new QWidget;
    m_accessoryView = new ui::ImageView;
    m_shipToAndFullNameLabel->setObjectName("shipToAndFullNameLabel");
    m_fullAddressLabel->setObjectName("fullAddressLabel");
    m_iconImage->setObjectName("shippingIconImage");
    m_accessoryView->setObjectName("accessoryView");
    m_titleContainer->setObjectName("titleContainer");
    LabelMetrics::style(m_shipToAndFullNameLabel, config.boldFont, colorOf(ColorType::label), Qt::AlignLeft | Qt::AlignTop, true);
    LabelMetrics::style(m_fullAddressLabel, config.secondaryFont, colorOf(ColorType::label), Qt::AlignLeft | Qt::AlignTop, true);
    const QColor tint = color(config.colorSheet, ColorType::label);
    m_iconImage->setTemplateTint(tint);
    m_accessoryView->setTemplateTint(tint);
    ui::setFrame(m_iconImage, config.tableCellIconSize);
    ui::setFrame(m_accessoryView, config.tableCellButtonSize);
}

ShippingViewModel& ShippingView::viewModel()
{
    if (!m_viewModel)
        m_viewModel = ShippingViewVM::make(this);
    return *m_viewModel;
}

void ShippingView::setupUI()
{
    updateData();
    ui::addSubview(this, m_iconImage);
    ui::addSubview(this, m_titleContainer);
    ui::addSubview(m_titleContainer, m_shipToAndFullNameLabel);
    ui::addSubview(m_titleContainer, m_fullAddressLabel);
    ui::addSubview(this, m_accessoryView);
}

void ShippingView::updateData()
{
    ShippingViewModel& model = viewModel();
    m_iconImage->setImage(model.shippingIcon().value_or(QImage()));
    m_shipToAndFullNameLabel->setText(model.shipToAndFullName());
    m_fullAddressLabel->setText(model.fullAddress());
    m_accessoryView->setImage(model.detailArrow().value_or(QImage()));
    ui::setHidden(m_accessoryView, !model.isChangeShippingAddressAllowed());
    resizeEvent(nullptr);
}

double ShippingView::textWidth() const
{
    // The row is an inset row of the sheet (on the home page and in the list): as wide as the screen less
    // the side margins on both sides. Measuring at that width, not the whole screen's, keeps a long name
    // or address from being cut off.
    return textWidth(rowWidth());
}

double ShippingView::textWidth(double rowWidth)
{
    const auto& config = Paysheet::config();
    return std::max(0.0, rowWidth - config.tableCellIconSize.width() - config.tableCellButtonSize.width() - 2 * config.gridSize);
}

double ShippingView::desiredHeight()
{
    const double w = textWidth();
    return 3 * grid() + LabelMetrics::fittedHeight(m_shipToAndFullNameLabel, w) + LabelMetrics::fittedHeight(m_fullAddressLabel, w);
}

void ShippingView::resizeEvent(QResizeEvent*)
{
    const auto& config = Paysheet::config();
    const double w = width();
    const double h = height();
    const double icon = config.tableCellIconSize.width();
    const double button = config.tableCellButtonSize.width();
    const double textW = textWidth(w);
    ui::setFrame(m_iconImage, QRectF(0, grid(), icon, icon));
    ui::setFrame(m_titleContainer, QRectF(icon + grid(), grid(), textW, std::max(0.0, h - 2 * grid())));
    const double nameH = LabelMetrics::fittedHeight(m_shipToAndFullNameLabel, textW);
    ui::setFrame(m_shipToAndFullNameLabel, QRectF(0, 0, textW, nameH));
    ui::setFrame(m_fullAddressLabel, QRectF(0, nameH + grid(), textW, LabelMetrics::fittedHeight(m_fullAddressLabel, textW)));
    ui::setFrame(m_accessoryView, QRectF(w - button, (h - button) / 2, button, button));
}

bool ShippingView::isVisible()
{
    return !viewModel().hideShipping();
}

bool ShippingView::canSelectRow() const
{
    return !m_viewModel || m_viewModel->isChangeShippingAddressAllowed();
}

void ShippingView::didSelectRow()
{
    TrackUser::shippingAddressUpdated(CodeLocation("ShippingView", "didSelectRow()", __LINE__));
    ProfileImageBubble::setNewImage(image(ImageAsset::shipping), true);
    Paysheet::presentPage(QStringLiteral("ShippingDetailsPage"));
}

void ShippingView::willChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        LabelMetrics::fade(animation, this, 0.0);
}

void ShippingView::didChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        LabelMetrics::fade(animation, this, 1.0);
}

} // namespace molvan
