#pragma once

#include "events/EventTypeData.h"
#include "ui/funding/CarouselView.h"
#include "ui/funding/FIModel.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace molvan {

namespace ui {
class CollectionView;
}
// Turns the checkout session of each payload into the carousel's cards, one per usable funding option
// in payload order and the add-card entry last; selects the first card (FISelected with index 0);
// records the buyer's preferred card in the mutation state; and serves the carousel's strip.
//
// Made with create(), which registers its three listeners in this order (each replays the bus's last
// event of its kind at once): the payload ("Get FI Data", held weakly), then set-preferred and
// clear-preferred (held strongly, as their fixed ids keep only the newest data source listening).
//
//   auto source = CarouselDataSource::create();
//   source->setCarouselView(carousel);
//   source->fiList().size();
class CarouselDataSource final : public std::enable_shared_from_this<CarouselDataSource> {
public:
    static constexpr const char* payloadListenerId = "Get FI Data";
    static constexpr const char* setPreferredListenerId = "set preferred FI at index";
    static constexpr const char* clearPreferredListenerId = "clear the preferred status for all";
    static constexpr const char* reuseIdentifier = "carouselCell";

    [[nodiscard]] static std::shared_ptr<CarouselDataSource> create();

    [[nodiscard]] const std::vector<FIModelPtr>& fiList() const { return m_fiList; }
    // The card at `index`, or null when the index names none.
    [[nodiscard]] FIModelPtr card(int index) const;
    [[nodiscard]] CarouselView* carouselView() const { return m_carouselView.data(); }
    void setCarouselView(CarouselView* view) { m_carouselView = view; }

    void setPreferredFI(int index);
    void clearPreferredCards();
    void reloadAndScrollToFirst();

    [[nodiscard]] int numberOfItems() const { return int(m_fiList.size()); }
    // A configured cell for the item; a plain empty cell for an index the list no longer has.
    QWidget* cellForItem(ui::CollectionView& view, int index);

    // The call-to-action key of instrument cards: the web button's commit flag when its props arrived,
    // else the pay mode the mutation state recorded from the same payload. A provider, when set (tests),
    // answers instead.
    static void setDefaultButtonStateProvider(std::function<ButtonStateKey()> provider);
    [[nodiscard]] static ButtonStateKey defaultButtonState();

    CarouselDataSource(const CarouselDataSource&) = delete;
    CarouselDataSource& operator=(const CarouselDataSource&) = delete;

private:
    CarouselDataSource() = default;
    void requestData();
    void registerListeners();
    void build(const EventTypeData::gqlPayload& payload);
    void requestPictures();
    void pictureArrived(const FIModelPtr& card);

    std::vector<FIModelPtr> m_fiList;
    QPointer<CarouselView> m_carouselView;
    // Counts the builds, so a picture that arrives after a rebuild goes nowhere.
    int m_generation = 0;
};

} // namespace molvan
