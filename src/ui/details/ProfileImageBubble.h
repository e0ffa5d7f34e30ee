#pragma once

#include "platform/ui/View.h"
#include "ui/paysheet/ContentView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace molvan {

namespace ui {
class Animation;
}
class User;

// The round picture on the top edge of the sheet's header: the maker's logo at first, then the buyer's
// profile picture or, without one, the buyer's initials; other rows borrow it for the icon of the page
// they open and put the buyer back from userImage(). A tap opens the profile page. One bubble serves
// the whole sheet (the page registry shares it).
//
// It follows the bus: the payload ("Fetch user payload") finds the buyer's picture or initials, which it
// publishes as uiProfilePicAvailable ("Check for profile image availability" stores and shows it), and
// setNewProfileImage ("change profile image") fades it to any image, 0.7 s, ease-out.
//
// Whichever way the buyer comes back to the home page (a back action, a page's own button, a pick in a
// list), the page's icon goes and the buyer's picture comes back: the back action puts it back when it
// is tapped, and the bubble itself when the home page takes over from a page that left its icon in.
//
// The buyer's picture never outlives the buyer: a log-out puts the logo back and forgets the picture
// (so does a payload with another buyer), a download started for an earlier buyer is dropped when it
// lands, and the checkout's reset forgets it too.
//
//   auto bubble = ui::makeShared<ProfileImageBubble>();
//   ProfileImageBubble::setNewImage(image(ImageAsset::shipping), true);
//   if (const auto& buyer = ProfileImageBubble::userImage()) ProfileImageBubble::setNewImage(*buyer, true);
class ProfileImageBubble final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(ProfileImageBubble)
    enum class ContentMode { center, scaleAspectFit };

    static constexpr double size = 64.0;
    static constexpr double fadeDuration = 0.7; // seconds

    ProfileImageBubble();
    [[nodiscard]] static std::shared_ptr<ProfileImageBubble> create() { return ui::makeShared<ProfileImageBubble>(); }
    ~ProfileImageBubble() override;

    // Fires setNewProfileImage (synchronously on the main thread); the bubble fades to the image.
    static void setNewImage(const QImage& image, bool animated);
    // The buyer's picture or initials last published; absent before and after a buyer.
    [[nodiscard]] static const std::optional<QImage>& userImage();
    // Forgets the buyer's picture and any download in flight for it.
    static void forgetBuyer();
    // The buyer logged out: forgets the buyer, and the header shows the logo at once.
    static void buyerLoggedOut();
    // Fades back to the buyer's picture or initials, or to the logo before any buyer: what the home
    // page's header shows after a page that borrowed the bubble for its own icon.
    static void putBuyerBack();

    // The fade of setNewImage, for this bubble.
    void fadeIn(const QImage& image);

    [[nodiscard]] const QImage& image() const { return m_image; }
    [[nodiscard]] ContentMode contentMode() const { return m_contentMode; }
    // 1 when no fade runs.
    [[nodiscard]] double fadeProgress() const { return m_fadeProgress; }

    QWidget* contentView() override { return this; }
    double desiredHeight() override { return size * 0.5; }
    bool fadeOnPageChange() const override { return false; }
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

    // The part of the bubble above its bar's top edge, drawn by a sibling of the bar (Qt clips a
    // child to its parent); none while the bubble lies wholly inside its bar.
    [[nodiscard]] QWidget* overhang() const { return m_overhang; }

    // Draws the bubble (picture, fade and border) in the bubble's own coordinates.
    void paintBubble(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerListeners();
    void showBuyer(const User& buyer);
    void setImageNow(const QImage& image);
    void applyFitRule();
    // The bubble shows the buyer's picture or the logo, not another page's icon.
    [[nodiscard]] bool showsBuyerOrLogo() const;
    static void tap();
    void placeOverhang();

    QPointer<QWidget> m_overhang;
    // The bubble's size and the height above the bar that the overhang's mask was made for.
    std::optional<std::pair<QSize, int>> m_overhangMask;
    QPointer<QWidget> m_watchedBar;

    QImage m_image;
    QImage m_previousImage;
    ContentMode m_contentMode = ContentMode::center;
    double m_fadeProgress = 1.0;
    std::shared_ptr<ui::Animation> m_fade;
};

} // namespace molvan
