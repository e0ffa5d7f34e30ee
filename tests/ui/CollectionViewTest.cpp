#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace molvan;

namespace {

// Snaps to the nearest item's centre, like the carousel to come.
class SnapLayout final : public ui::FlowLayout {
public:
    QPointF targetContentOffset(const QPointF& proposed, double, int count, const QRectF& bounds) const override
    {
        double best = proposed.x();
        double distance = 1e18;
        for (int i = 0; i < count; ++i) {
            const double offset = frameForItem(i, bounds.height()).center().x() - bounds.width() / 2;
            if (std::abs(offset - proposed.x()) < distance) {
                distance = std::abs(offset - proposed.x());
                best = offset;
            }
        }
        return {best, proposed.y()};
    }
};

struct Strip {
    ui::CollectionView view;
    int made = 0, reused = 0, scrolled = 0, ended = 0;
    std::vector<int> selected;
    explicit Strip(int count)
    {
        auto layout = std::make_shared<SnapLayout>();
        layout->itemSize = {150, 100};
        layout->minimumLineSpacing = 56;
        layout->sectionInset = {120, 0, 120, 0};
        view.setLayout(layout);
        view.resize(390, 148);
        view.setDataSource({
            .numberOfItems = [count] { return count; },
            .cellForItem =
                [this](ui::CollectionView& v, int index) {
                    QWidget* cell = v.dequeueReusableCell("card", [this] { ++made; return new QWidget; });
                    cell->setObjectName(QStringLiteral("card%1").arg(index));
                    return cell;
                },
            .didScroll = [this] { ++scrolled; },
            .didEndScrollingAnimation = [this] { ++ended; },
            .prepareForReuse = [this](QWidget*) { ++reused; },
            .didSelectItem = [this](int i) { selected.push_back(i); },
        });
        view.show();
        view.reloadData();
    }
};

TEST(FlowLayoutTest, FramesAndContentSize)
{
    ui::FlowLayout layout;
    layout.itemSize = {150, 100};
    layout.minimumLineSpacing = 56;
    layout.sectionInset = {120, 0, 120, 0};
    EXPECT_EQ(layout.frameForItem(0, 148), QRectF(120, 24, 150, 100));
    EXPECT_EQ(layout.frameForItem(2, 148), QRectF(120 + 2 * 206, 24, 150, 100));
    EXPECT_EQ(layout.contentSize(3, 148), QSizeF(120 + 3 * 150 + 2 * 56 + 120, 148));
    EXPECT_EQ(layout.indexAt({130, 50}, 3, 148), 0);
    EXPECT_EQ(layout.indexAt({280, 50}, 3, 148), std::nullopt); // in the spacing
    EXPECT_EQ(layout.layoutAttributes(10, QRectF(0, 0, 390, 148)).size(), 2u);
}

TEST(CollectionViewTest, ScrollingAnimatedEndsWithTheEndNotice)
{
    test::VirtualClock clock;
    Strip s(5);
    EXPECT_NE(s.view.cellForItem(0), nullptr);
    s.view.scrollToItem(2, true);
    clock.advance(platform::seconds(0.15));
    EXPECT_EQ(s.ended, 0);
    EXPECT_GT(s.scrolled, 0);
    clock.advance(platform::seconds(0.15));
    EXPECT_EQ(s.ended, 1);
    EXPECT_DOUBLE_EQ(s.view.contentOffset(), 120 + 2 * 206 + 75 - 195);
    ASSERT_NE(s.view.cellForItem(2), nullptr);
    EXPECT_EQ(ui::frame(s.view.cellForItem(2)).center().x(), 195);
    EXPECT_GT(s.reused, 0); // cells that left were handed to the items that came
    EXPECT_LE(s.made, 3);
}

TEST(CollectionViewTest, ADragSettlesOnTheLayoutsTargetWithoutTheEndNotice)
{
    test::VirtualClock clock;
    Strip s(5);
    s.view.beginDrag(300);
    s.view.dragTo(200);
    s.view.endDrag(180);
    clock.advance(platform::seconds(0.3));
    EXPECT_DOUBLE_EQ(s.view.contentOffset(), 120 + 206 + 75 - 195); // snapped to item 1
    EXPECT_EQ(s.ended, 0);
    // A tap (no movement) selects the item under it.
    QTest::mouseClick(&s.view, Qt::LeftButton, {}, QPoint(195, 74));
    EXPECT_EQ(s.selected, std::vector<int>{1});
    // Offsets are clamped to the content.
    s.view.setContentOffset(-50);
    EXPECT_DOUBLE_EQ(s.view.contentOffset(), 0);
    s.view.setContentOffset(1e6);
    EXPECT_DOUBLE_EQ(s.view.contentOffset(), s.view.maximumContentOffset());
    s.view.scrollToItem(7, true); // out of range: ignored
    clock.advance(platform::seconds(1));
    EXPECT_EQ(s.ended, 0);
}

} // namespace
