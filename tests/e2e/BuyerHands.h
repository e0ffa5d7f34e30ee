#pragma once
// The buyer's hands on the sheet the checkout shows in the host window: taps and drags delivered to the
// window at a point of it (so whatever lies on top there takes them), the widgets the buyer can see
// found by their object names, and waits for the sheet's animations to play out.
#include <nlohmann/json.hpp>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace molvan {
class CTAButton;
class CarouselView;
class CarouselCell;
} // namespace molvan

namespace molvan::e2e {

class CheckoutRun;

// Starts the checkout of `fixture` and waits until its home page has played in.
[[nodiscard]] bool startAtHome(CheckoutRun& run, const std::string& fixture);

// The buyer taps the call-to-action on the home page. When the checkout then ends with one approval
// after one payload request and one approve request, the approve request's variables as the sandbox
// recorded them; otherwise a test failure and an empty object.
nlohmann::json payOnce(CheckoutRun& run);

class BuyerHands {
public:
    explicit BuyerHands(QWidget* window) : m_window(window) {}

    [[nodiscard]] QWidget* window() const { return m_window; }

    // Widgets of that object name that are shown, with room, inside the window.
    [[nodiscard]] std::vector<QWidget*> allShown(const QString& name, QWidget* within = nullptr) const;
    [[nodiscard]] QWidget* shown(const QString& name, QWidget* within = nullptr) const;
    template <class T>
    [[nodiscard]] T* shownAs(const QString& name, QWidget* within = nullptr) const
    {
        for (QWidget* w : allShown(name, within))
            if (auto* t = qobject_cast<T*>(w))
                return t;
        return nullptr;
    }

    // A tap at a point of the window; on a widget, at its centre or at `local`.
    void tapAt(QPoint where) const;
    void tap(QWidget* target, std::optional<QPoint> local = std::nullopt) const;

    // A finger drawn up across `over` by `points` (negative: down), starting at `from` in its
    // coordinates (its centre by default), slowly enough not to fling, then lifted.
    void drag(QWidget* over, int points, std::optional<QPoint> from = std::nullopt) const;
    // The mouse wheel turned over the middle of `over` by `notches` (positive: towards the top of a list).
    void wheel(QWidget* over, int notches) const;

    // The home page's parts.
    [[nodiscard]] CarouselView* carousel() const;
    [[nodiscard]] CTAButton* callToAction() const;
    // The carousel's cell on screen for a card, or null.
    [[nodiscard]] CarouselCell* cardCell(int index) const;
    // The id of the funding option under the strip's middle, empty for the add-card entry.
    [[nodiscard]] std::string centredOptionId() const;

    // A finger drawn across the carousel's strip by `points` (positive: towards the left, showing later
    // cards), slowly enough not to fling, then lifted; waits until the strip rests and has settled.
    void swipeCards(int points) const;
    // Swipes a card at a time until the card at `index` is the one selected. False when it never gets there.
    bool swipeToCard(int index) const;
    // The card at `index` chosen by swiping: for the first card, out to the second and back. Waits for
    // the rows that follow the card to play in.
    bool swipeOverTo(int index) const;

    // Waits for the sheet's question and taps its action of that title.
    static void answer(const QString& title);

    // The sheet at rest: shown, no page change playing out and no web page sliding, every strip on
    // screen resting on the card it has selected, no star playing, no balance alert sliding, the
    // buyer's picture faded in.
    [[nodiscard]] static bool atRest();
    // The strip still, the card in its middle centred and selected.
    [[nodiscard]] static bool stripAtRest(const CarouselView* carousel);
    // Waits until the sheet is at rest (a wait on that state; nothing is measured, the bound is only
    // there so a broken checkout fails instead of hanging). A failure when it never rests.
    static void settle();
    static constexpr std::chrono::seconds restBound{30};
    static bool waitForPage(const QString& id);

private:
    QPointer<QWidget> m_window;
};

} // namespace molvan::e2e
