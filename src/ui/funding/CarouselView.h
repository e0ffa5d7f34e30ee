#pragma once

#include "platform/dispatch/Scheduler.h"
#include "ui/foundation/ViewModel.h"
#include "ui/funding/CarouselFlowLayout.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace molvan {

namespace ui {
class CollectionView;
}
class CarouselDataSource;

// The funding carousel on the home page: a horizontal strip of cards, the add-card entry last. The card
// under the strip's middle is reported as it changes (FICentered); when the strip has had no scroll for
// 0.234 seconds, or a programmatic scroll animation ends, it snaps the middle card to the centre and,
// when that card differs from the one selected before, reports it (FISelected) with the swipe's
// analytics. Both counters start at 0, so the first card counts as already centred and selected (the
// data source selects it when it builds the list).
//
//   auto carousel = ui::makeShared<CarouselView>();
//   page.appendView(carousel, PaysheetSection::main);
class CarouselView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CarouselView)

    static constexpr double settleDelay = 0.234; // seconds

    explicit CarouselView(QWidget* parent = nullptr);
    ~CarouselView() override;

    [[nodiscard]] int lastFiIndex() const { return m_lastFiIndex; }
    [[nodiscard]] int lastCenteredIndex() const { return m_lastCenteredIndex; }
    [[nodiscard]] const std::shared_ptr<CarouselDataSource>& datasource() const { return m_datasource; }
    [[nodiscard]] const std::shared_ptr<CarouselFlowLayout>& customLayout() const { return m_customLayout; }
    [[nodiscard]] ui::CollectionView* collectionView() const { return m_collectionView; }

    // ContentView
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }

    // The strip's list changed: show it.
    void reload();
    // One card's picture or texts changed: reconfigure its cell if it is on screen.
    void reconfigureItem(int index);

    void updateCenteredFI();
    void selectFIIfNeeded();
    void didSelectItem(int index);
    void scrollViewDidScroll();
    void scrollViewDidEndScrollingAnimation();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] std::optional<int> indexAtCentre() const;
    void cancelPendingSettle();

    int m_lastFiIndex = 0;
    int m_lastCenteredIndex = 0;
    std::shared_ptr<CarouselDataSource> m_datasource;
    std::shared_ptr<CarouselFlowLayout> m_customLayout;
    ui::CollectionView* m_collectionView = nullptr;
    platform::TimerId m_pendingSettle = 0;
    // Counts the selects asked for on a later turn; one runs only while it is the latest.
    std::uint64_t m_selectTurn = 0;
};

} // namespace molvan
