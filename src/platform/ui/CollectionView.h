#pragma once

#include "platform/ui/FlowLayout.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace molvan::ui {

class Animation;

// A horizontally scrolling collection: items placed by a FlowLayout (which may scale and stack them),
// cells from a reuse pool, a content offset that scrolls. Setting the offset reports didScroll; an
// animated scrollToItem ends with didEndScrollingAnimation; a drag with the mouse moves the offset and,
// on release, settles where the layout's targetContentOffset says, without didEndScrollingAnimation
// (as the platform does). Scroll animations run on the injectable clock.
//
//   ui::CollectionView strip(parent);
//   strip.setLayout(std::make_shared<MyZoomLayout>());
//   strip.setDataSource({.numberOfItems = [] { return 4; },
//       .cellForItem = [](ui::CollectionView& v, int i) { return v.dequeueReusableCell("card", [] { return new Card; }); }});
//   strip.reloadData();
//   strip.scrollToItem(2, true);
class CollectionView : public QWidget {
    Q_OBJECT
public:
    struct DataSource {
        std::function<int()> numberOfItems;
        // Configure and return a cell (from dequeueReusableCell) for the item.
        std::function<QWidget*(CollectionView&, int index)> cellForItem;
        std::function<void()> didScroll;
        std::function<void()> didEndScrollingAnimation;
        // Called on a cell taken back from the pool for another item.
        std::function<void(QWidget* cell)> prepareForReuse;
        std::function<void(int index)> didSelectItem;
    };

    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    void setLayout(std::shared_ptr<FlowLayout> layout);
    [[nodiscard]] const std::shared_ptr<FlowLayout>& flowLayout() const { return m_layout; }
    void setDataSource(DataSource source) { m_source = std::move(source); }
    // How far cells reach past their item's frame (at scale 1): a badge that overhangs the card, say.
    // The cell's widget covers the outsets too; hit tests keep to the item's frame.
    void setCellOutsets(const QMarginsF& outsets);

    void reloadData();
    [[nodiscard]] int numberOfItems() const { return m_count; }

    // A cell for `reuseIdentifier`: one from the pool (after prepareForReuse) or a new one from `make`.
    QWidget* dequeueReusableCell(const QString& reuseIdentifier, const std::function<QWidget*()>& make);

    [[nodiscard]] double contentOffset() const { return m_offset; }
    void setContentOffset(double x, bool animated = false);
    [[nodiscard]] double maximumContentOffset() const;
    // An animated change to the offset the view already has does nothing (no end notice either).
    // Centres the item horizontally (clamped to the content).
    void scrollToItem(int index, bool animated);

    // The item under a point of this view (unscaled frames), if any.
    [[nodiscard]] std::optional<int> indexForItem(const QPointF& pointInView) const;
    // The cell shown for an item, or null when it is not on screen.
    [[nodiscard]] QWidget* cellForItem(int index) const;
    [[nodiscard]] std::vector<LayoutAttributes> visibleAttributes() const;

    // Mouse drags (also what tests synthesise). `velocity` is the finger's, in points per second; a
    // fling lets the strip run on for a short while (at most one and a half items) before the layout
    // chooses where it rests.
    void beginDrag(double x);
    void dragTo(double x);
    void endDrag(double x, double velocity = 0);
    // A drag the view around takes over (the finger went up or down the page): the strip goes back to
    // where the drag began and selects nothing at the release.
    void cancelDrag();
    [[nodiscard]] double flingDistance(double velocity) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyOffset(double x);
    void layoutCells();
    enum class Hide { now, afterPass };
    void recycle(int index, Hide hide = Hide::now);

    std::shared_ptr<FlowLayout> m_layout;
    DataSource m_source;
    int m_count = 0;
    double m_offset = 0;
    std::map<int, QPointer<QWidget>> m_visible;
    // The shown cells from bottom to top, as last stacked.
    std::vector<QPointer<QWidget>> m_stack;
    std::map<QString, std::vector<QPointer<QWidget>>> m_pool;
    std::map<QWidget*, QString> m_reuseIds;
    std::shared_ptr<Animation> m_scroll;
    double m_dragStart = 0;
    double m_dragOffset = 0;
    double m_pressX = 0;
    double m_lastMoveX = 0;
    double m_velocity = 0;
    quint64 m_lastMoveTime = 0;
    QMarginsF m_cellOutsets;
    bool m_dragging = false;
    bool m_moved = false;
};

} // namespace molvan::ui
