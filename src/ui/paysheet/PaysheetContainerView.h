#pragma once

#include "platform/ui/TableView.h"
#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>

namespace molvan {

// A row of the container: hosts one content view, pinned to its top and bottom and, for an inset row,
// 16 points in from its sides. Setting no content keeps the previous one.
class PaysheetContainerCell final : public QWidget {
    Q_OBJECT
public:
    PaysheetContainerCell();
    ~PaysheetContainerCell() override;

    [[nodiscard]] static QString typeId() { return QStringLiteral("PaysheetContainerCell"); }

    void setContent(ContentViewPtr content);
    [[nodiscard]] const ContentViewPtr& content() const { return m_content; }

private:
    ContentViewPtr m_content;
    ui::ConstraintList m_constraints;
};

// The data source of a container: a table of content views, and an optional section title.
class ContainerViewModel {
public:
    virtual ~ContainerViewModel() = default;
    [[nodiscard]] virtual std::optional<QString> headerTitle() const = 0;
    [[nodiscard]] virtual ContentViews views() const = 0;
    // The cell for a row; null for a row that is no longer there.
    [[nodiscard]] virtual QWidget* cellForRow(int row) = 0;
};

// The sheet's container's data source: the current page's main views, one cell per content view object
// for the container's whole life (a view shown again returns in the cell it had).
class ContainerVM final : public ContainerViewModel {
public:
    std::optional<QString> headerTitle() const override { return std::nullopt; }
    ContentViews views() const override;
    QWidget* cellForRow(int row) override;
    [[nodiscard]] std::size_t cachedCellCount() const { return m_cachedCells.size(); }

private:
    std::map<const ContentView*, std::unique_ptr<PaysheetContainerCell>> m_cachedCells;
};

// The scrolling table between the sheet's bars: one row per main view of the current page. Rows are
// rebuilt only in the second phase of a height change (after fading out in the first when the page
// changes), and every index is checked against the current page, so rows shown from an older page never
// reach past the new page's views.
class PaysheetContainerView final : public ui::TableView, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(PaysheetContainerView)

    PaysheetContainerView();
    ~PaysheetContainerView() override;

    [[nodiscard]] ContainerViewModel& viewModel() { return *m_viewModel; }
    [[nodiscard]] std::vector<double> rowHeights() const;
    [[nodiscard]] double headerHeight() const;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }

    void willChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void changingHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void didChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;

private:
    [[nodiscard]] ContentView* viewAt(int row) const;
    std::unique_ptr<ContainerViewModel> m_viewModel;
};

} // namespace molvan
