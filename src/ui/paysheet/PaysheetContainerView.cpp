#include "ui/paysheet/PaysheetContainerView.h"

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

using A = ui::Attribute;

// ---- cell

PaysheetContainerCell::PaysheetContainerCell()
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
}

PaysheetContainerCell::~PaysheetContainerCell()
{
    ui::Constraint::deactivate(m_constraints);
    ui::detachSharedSubviews(this);
}

void PaysheetContainerCell::setContent(ContentViewPtr content)
{
    if (!content)
        return;
    if (m_content && m_content->contentView()->parentWidget() == this)
        ui::removeFromSuperview(m_content->contentView());
    ui::Constraint::deactivate(m_constraints);
    m_content = std::move(content);
    QWidget* view = m_content->contentView();
    const double margin = m_content->isPaysheetRow() ? Paysheet::config().contentViewSideMargin : 0.0;
    m_constraints = {
        ui::anchor(view, A::top).equalTo(ui::anchor(this, A::top)),
        ui::anchor(view, A::bottom).equalTo(ui::anchor(this, A::bottom)),
        ui::anchor(view, A::trailing).equalTo(ui::anchor(this, A::trailing), -margin),
        ui::anchor(view, A::leading).equalTo(ui::anchor(this, A::leading), margin),
    };
    ui::addSubview(this, view);
    // The row's view is placed by these constraints, not by its own frame.
    ui::setTranslatesAutoresizingMask(view, false);
    ui::Constraint::activate(m_constraints);
}

// ---- view model

ContentViews ContainerVM::views() const
{
    return Paysheet::currentPageIfAny()->mainViews();
}

QWidget* ContainerVM::cellForRow(int row)
{
    const auto list = views();
    if (row < 0 || std::size_t(row) >= list.size() || !list[std::size_t(row)])
        return nullptr;
    const auto& view = list[std::size_t(row)];
    auto& cell = m_cachedCells[view.get()];
    if (!cell) {
        cell = std::make_unique<PaysheetContainerCell>();
        cell->setContent(view);
    }
    return cell.get();
}

// ---- container

PaysheetContainerView::PaysheetContainerView()
    : m_viewModel(std::make_unique<ContainerVM>())
{
    setObjectName("PaysheetContainerView");
    ui::setTypeName(this, typeId());
    ui::setTranslatesAutoresizingMask(this, false);
    setDataSource({
        .numberOfRows = [this] { return int(m_viewModel->views().size()); },
        .cellForRow = [this](int row) { return m_viewModel->cellForRow(row); },
        .heightForRow =
            [this](int row) {
                const auto heights = rowHeights();
                return row >= 0 && std::size_t(row) < heights.size() ? heights[std::size_t(row)] : 0.0;
            },
        .headerHeight = [this] { return headerHeight(); },
        .shouldHighlight =
            [this](int row) {
                auto* actionable = dynamic_cast<ActionableRow*>(viewAt(row));
                return actionable && actionable->canSelectRow();
            },
        .didSelect =
            [this](int row) {
                if (auto* actionable = dynamic_cast<ActionableRow*>(viewAt(row)))
                    actionable->didSelectRow();
                deselectRow(true);
            },
    });
    reloadData();
}

PaysheetContainerView::~PaysheetContainerView()
{
    // The cells (owned by the view model) leave the rows before either goes.
    for (int i = 0; i < numberOfRows(); ++i)
        if (QWidget* cell = cellForRow(i))
            ui::removeFromSuperview(cell);
    setDataSource({});
    reloadData();
}

ContentView* PaysheetContainerView::viewAt(int row) const
{
    const auto list = m_viewModel->views();
    return row >= 0 && std::size_t(row) < list.size() ? list[std::size_t(row)].get() : nullptr;
}

std::vector<double> PaysheetContainerView::rowHeights() const
{
    std::vector<double> out;
    for (const auto& v : m_viewModel->views())
        out.push_back(v && v->isVisible() ? v->desiredHeight() : 0.0);
    return out;
}

double PaysheetContainerView::headerHeight() const
{
    return m_viewModel->headerTitle() ? 3 * Paysheet::config().gridSize : 0.0;
}

double PaysheetContainerView::desiredHeight()
{
    double sum = headerHeight();
    for (double h : rowHeights())
        sum += h;
    return sum;
}

void PaysheetContainerView::willChangeHeight(HeightChange c, bool pageChange, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    for (const auto& v : m_viewModel->views())
        if (v)
            v->willChangeHeight(c, pageChange, d, a, done);
    QPointer<PaysheetContainerView> self(this);
    a([self, pageChange] {
        if (self && pageChange)
            ui::setAlpha(self, 0.0);
    });
}

void PaysheetContainerView::changingHeight(HeightChange c, bool pageChange, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    for (const auto& v : m_viewModel->views())
        if (v)
            v->changingHeight(c, pageChange, d, a, done);
    QPointer<PaysheetContainerView> self(this);
    a([self] {
        if (!self)
            return;
        self->setContentOffset(0);
        self->reloadData();
    });
}

void PaysheetContainerView::didChangeHeight(HeightChange c, bool pageChange, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    for (const auto& v : m_viewModel->views())
        if (v)
            v->didChangeHeight(c, pageChange, d, a, done);
    QPointer<PaysheetContainerView> self(this);
    a([self] {
        if (self)
            ui::setAlpha(self, 1.0);
    });
}

} // namespace molvan
