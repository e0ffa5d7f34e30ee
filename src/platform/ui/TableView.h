#pragma once

#include <QPointF>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

namespace molvan::ui {

class Animation;

enum class RowAnimation { none, fade, left, right };

// One change of a batch, as the table applied it (tests read these).
struct RowUpdate {
    enum class Kind { reload, insert, remove };
    Kind kind = Kind::reload;
    std::vector<int> rows;
    RowAnimation animation = RowAnimation::none;
    bool operator==(const RowUpdate&) const = default;
};

// A plain one-section table: a vertical scroll view holding a column of rows of the heights the
// delegate gives, with a section header of its own height. The cells are widgets the data source owns
// (it may cache them); a reload detaches the old ones, never deletes them. Rows change at reloadData()
// or in a batch of row updates (beginUpdates ... endUpdates), as on the platform. A tap on a row asks
// shouldHighlight, then calls didSelect. Rows always keep the heights the delegate gives: when they are
// taller together than the table, the buyer scrolls them, with a finger drawn up or down the table or
// with the wheel. The finger may start anywhere on the rows, on a control too: a control keeps a press
// that ends within the platform's drag distance (a tap, its click), and a finger that goes further
// sideways first (a strip of cards swiped); one that goes further up or down first scrolls the rows
// and the control lets its press go without acting on it. A finger let go while still moving flings:
// the rows coast on a little (at most half the table's height, for a fraction of a second) and stop,
// at either end at the latest; a new press stops them. A table whose rows all fit leaves both to the
// view around it, so a list inside a scrolling table moves that table.
//
//   ui::TableView table;
//   table.setDataSource({.numberOfRows = [] { return 3; },
//       .cellForRow = [&](int row) { return cells[row]; },
//       .heightForRow = [](int) { return 44.0; }});
//   table.reloadData();
//
// A batch names rows by position: reloads and deletions in the numbering before the batch, insertions
// in the numbering after it. At endUpdates the data source's new row count must equal the old count
// less the deletions plus the insertions; when it does not, the table reloads whole (counted in
// inconsistentBatches), so the rows shown always match the data source.
//
//   table.beginUpdates();
//   table.reloadRows({0, 1}, ui::RowAnimation::fade);
//   table.deleteRows({2}, ui::RowAnimation::left);
//   table.endUpdates();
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

    // Row updates, applied together at the matching endUpdates (batches nest; the outermost applies).
    // Rows out of range are ignored.
    void beginUpdates();
    void reloadRows(std::vector<int> rows, RowAnimation animation);
    void insertRows(std::vector<int> rows, RowAnimation animation);
    void deleteRows(std::vector<int> rows, RowAnimation animation);
    void endUpdates();
    // Every batch applied since the table was made (or the log was cleared), one entry per batch; how
    // many whole reloads ran; how many batches did not add up (each replaced by a whole reload).
    [[nodiscard]] const std::vector<std::vector<RowUpdate>>& updateLog() const { return m_updateLog; }
    [[nodiscard]] int reloadCount() const { return m_reloadCount; }
    [[nodiscard]] int inconsistentBatches() const { return m_inconsistentBatches; }
    void clearUpdateLog() { m_updateLog.clear(); m_reloadCount = 0; m_inconsistentBatches = 0; }

    [[nodiscard]] int numberOfRows() const { return int(m_rows.size()); }
    // The cell shown at `row`, or null when the row is out of range.
    [[nodiscard]] QWidget* cellForRow(int row) const;
    [[nodiscard]] double contentHeight() const;

    [[nodiscard]] double contentOffset() const;
    void setContentOffset(double y);
    // The furthest the rows scroll: how much taller they are than the table, 0 when they fit.
    [[nodiscard]] double maximumContentOffset() const;

    // Whether `row` is highlighted (between a press and the deselection).
    [[nodiscard]] int highlightedRow() const { return m_highlighted; }
    // What a tap on `row` does: highlight when allowed, then select and deselect.
    void tapRow(int row);
    void deselectRow(bool animated);

    // Whether the rows are coasting after a fling.
    [[nodiscard]] bool isFlinging() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches `root` and everything below it for the presses its controls take.
    void watchTree(QObject* root);
    // A press on a control in the rows, followed to see whether it becomes a vertical drag.
    bool filterControlPress(QWidget* target, QMouseEvent* event);
    bool filterControlMove(QWidget* target, QMouseEvent* event);
    bool filterControlRelease(QWidget* target, QMouseEvent* event);
    // Takes a control's press over for scrolling: the control gets a release far outside itself, so it
    // lets go without a click, and a strip of cards under the finger goes back to where it was.
    void takeOverPress();
    void noteMove(double y, quint64 timestamp);
    // The finger let go at `y`: a fling when it was still moving.
    void release(double y, quint64 timestamp);
    void stopFling();

    void layoutRows();
    struct Row;
    [[nodiscard]] Row makeRow(int index);
    void dropRow(Row& row);
    void applyBatch(std::vector<RowUpdate> batch);
    [[nodiscard]] int indexOfHost(const QWidget* host) const;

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
    // A finger on the rows: where it went down and the offset then; it scrolls once it has moved
    // further than a tap may.
    bool m_dragging = false;
    bool m_dragMoved = false;
    double m_dragStartY = 0;
    double m_dragStartOffset = 0;
    // The finger's last move and its speed then (points per second), for a fling.
    double m_lastMoveY = 0;
    double m_velocity = 0;
    quint64 m_lastMoveTime = 0;
    std::shared_ptr<Animation> m_fling;
    // A press a control in the rows took: the widget under it, where and when it went down.
    QPointer<QWidget> m_controlPress;
    QPointF m_controlPressAt;
    QPointF m_controlPressLocal;
    quint64 m_controlPressTime = 0;
    bool m_controlScrolls = false;
    bool m_cancelling = false;
    int m_batchDepth = 0;
    std::vector<RowUpdate> m_pending;
    std::vector<std::vector<RowUpdate>> m_updateLog;
    int m_reloadCount = 0;
    int m_inconsistentBatches = 0;
};

} // namespace molvan::ui
