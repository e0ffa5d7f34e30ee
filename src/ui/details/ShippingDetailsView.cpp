#include "ui/details/ShippingDetailsView.h"

#include "platform/ui/View.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

ShippingDetailsView::ShippingDetailsView()
{
    setupUI();
}

ShippingDetailsView::~ShippingDetailsView()
{
    if (m_viewModel)
        m_viewModel->attach(nullptr);
    setDataSource({});
    reloadData();
}

void ShippingDetailsView::setupUI()
{
    setObjectName("ShippingDetailsView");
    ui::setTypeName(this, typeId());
    ui::setTranslatesAutoresizingMask(this, false);
    setDataSource({
        .numberOfRows = [this] { return m_viewModel ? m_viewModel->numberOfRows() : 0; },
        .cellForRow = [this](int row) { return m_viewModel ? m_viewModel->cellForRow(row) : nullptr; },
        .heightForRow = [this](int row) { return rowHeight(row); },
        .headerHeight = [this] { return headerHeight(); },
        .shouldHighlight = [](int) { return true; },
        .didSelect = [this](int row) { rowSelected(row); },
    });
    reloadData();
    // The model may fill itself at once from a payload fired earlier; attaching then shows it whole.
    viewModel().attach(this);
}

ShippingDetailsVM& ShippingDetailsView::viewModel()
{
    if (!m_viewModel)
        m_viewModel = ShippingDetailsVM::make();
    return *m_viewModel;
}

double ShippingDetailsView::headerHeight() const
{
    return m_viewModel && m_viewModel->headerTitle() ? 3 * Paysheet::config().gridSize : 0.0;
}

double ShippingDetailsView::rowHeight(int row) const
{
    if (!m_viewModel)
        return 0.0;
    const auto views = m_viewModel->views();
    if (row < 0 || std::size_t(row) >= views.size())
        return 0.0;
    const auto& view = views[std::size_t(row)];
    return view->isVisible() ? view->desiredHeight() : 0.0;
}

double ShippingDetailsView::desiredHeight()
{
    if (m_viewModel)
        m_viewModel->makeRows();
    double sum = headerHeight() + 4 * Paysheet::config().gridSize;
    if (m_viewModel)
        for (const auto& view : m_viewModel->views())
            sum += view->isVisible() ? view->desiredHeight() : 0.0;
    return sum;
}

void ShippingDetailsView::showEvent(QShowEvent* event)
{
    if (m_viewModel)
        m_viewModel->makeRows();
    ui::TableView::showEvent(event);
}

void ShippingDetailsView::resizeEvent(QResizeEvent* event)
{
    if (m_viewModel)
        m_viewModel->makeRows();
    ui::TableView::resizeEvent(event);
}

void ShippingDetailsView::rowSelected(int row)
{
    QPointer<ShippingDetailsView> self(this);
    viewModel().addressSelected(row);
    if (self)
        deselectRow(true);
    const auto& buyer = ProfileImageBubble::userImage();
    ProfileImageBubble::setNewImage(buyer ? *buyer : image(ImageAsset::molVanLogo), true);
}

std::vector<ContentView*> ShippingDetailsView::hostedViews() const
{
    std::vector<ContentView*> out;
    for (int i = 0; i < numberOfRows(); ++i) {
        QWidget* cell = cellForRow(i);
        if (!cell)
            continue;
        for (QWidget* child : ui::subviews(cell))
            if (ContentView* view = ContentView::from(child))
                out.push_back(view);
    }
    return out;
}

void ShippingDetailsView::willChangeHeight(HeightChange change, bool pageChange, double duration,
    const AnimationAdder& animation, const CompletionAdder& completion)
{
    for (ContentView* view : hostedViews())
        view->willChangeHeight(change, pageChange, duration, animation, completion);
    QPointer<ShippingDetailsView> self(this);
    if (animation)
        animation([self, pageChange] {
            if (self && pageChange)
                ui::setAlpha(self, 0.0);
        });
}

void ShippingDetailsView::changingHeight(HeightChange change, bool pageChange, double duration,
    const AnimationAdder& animation, const CompletionAdder& completion)
{
    for (ContentView* view : hostedViews())
        view->changingHeight(change, pageChange, duration, animation, completion);
    QPointer<ShippingDetailsView> self(this);
    if (animation)
        animation([self] {
            if (!self)
                return;
            self->setContentOffset(0);
            self->reloadData();
        });
}

void ShippingDetailsView::didChangeHeight(HeightChange change, bool pageChange, double duration,
    const AnimationAdder& animation, const CompletionAdder& completion)
{
    for (ContentView* view : hostedViews())
        view->didChangeHeight(change, pageChange, duration, animation, completion);
    QPointer<ShippingDetailsView> self(this);
    if (animation)
        animation([self] {
            if (self)
                ui::setAlpha(self, 1.0);
        });
}

} // namespace molvan
