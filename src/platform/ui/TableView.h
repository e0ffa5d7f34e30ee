#pragma once

#include <QScrollArea>

#include <functional>
#include <vector>

namespace molvan::ui {

// A plain one-section table: a vertical scroll view holding a column of rows of the heights the
// delegate gives, with a section header of its own height. The cells are widgets the data source owns
// (it may cache them); a reload detaches the old ones, never deletes them. Rows change only at
// reloadData(), as on the platform. A tap on a row asks shouldHighlight, then calls didSelect.
//
//   ui::TableView table;
//   table.setDataSource({.numberOfRows = [] { return 3; },
//       .cellForRow = [&](int row) { return cells[row]; },
//       .heightForRow = [](int) { return 44.0; }});
//   table.reloadData();
class TableView : public QScrollArea {
    Q_OBJECT
public:
    struct DataSource {
        std::function<int()> numberOfRows;
        std::function<QWidget*(int row)> cellForRow;
        std::function<double(int row)> heightForRow;
        std::function<double()> headerHeight;
        std::function<bool(int row)> shouldHighlight;
        std::function<void(int row)> didSelect;
    };

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(DataSource dataSource) { m_source = std::move(dataSource); }
    void reloadData();

    [[nodiscard]] int numberOfRows() const { return int(m_rows.size()); }
    // The cell shown at `row`, or null when the row is out of range.
    [[nodiscard]] QWidget* cellForRow(int row) const;
    [[nodiscard]] double contentHeight() const;

    [[nodiscard]] double contentOffset() const;
    void setContentOffset(double y);

    // Whether `row` is highlighted (between a press and the deselection).
    [[nodiscard]] int highlightedRow() const { return m_highlighted; }
    // What a tap on `row` does: highlight when allowed, then select and deselect.
    void tapRow(int row);
    void deselectRow(bool animated);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRows();

    DataSource m_source;
    QWidget* m_content;
    struct Row {
        QWidget* host;
        QWidget* cell;
        double height;
    };
    std::vector<Row> m_rows;
    double m_headerHeight = 0;
    int m_highlighted = -1;
};

} // namespace molvan::ui
