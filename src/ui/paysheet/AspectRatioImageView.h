#pragma once

#include "platform/ui/ImageView.h"
#include "ui/paysheet/ContentView.h"

#include <QMarginsF>

namespace molvan {

// Where an image view sits in its host: an option set.
enum class ImageAlignment : int { start = 1, end = 2, top = 4, bottom = 8, centerX = 16, centerY = 32, center = 48, all = 63 };
[[nodiscard]] constexpr ImageAlignment operator|(ImageAlignment a, ImageAlignment b) { return ImageAlignment(int(a) | int(b)); }
[[nodiscard]] constexpr bool contains(ImageAlignment set, ImageAlignment a) { return (int(set) & int(a)) == int(a); }

// An image view that keeps its image's aspect ratio and places itself in its host by its alignment and
// insets: each edge or centre it is aligned to is pinned (an edge inset by its inset); its size is the
// image's unless both edges of an axis are pinned.
//
//   auto icon = ui::makeShared<AspectRatioImageView>();
//   icon->setImage(image(ImageAsset::store));
//   icon->imageAlignment = ImageAlignment::centerX | ImageAlignment::top;
//   icon->insets = {0, 72, 0, 0};
class AspectRatioImageView : public ui::ImageView, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(AspectRatioImageView)

    explicit AspectRatioImageView(QWidget* parent = nullptr);

    QMarginsF insets;
    ImageAlignment imageAlignment = ImageAlignment::center;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;
};

} // namespace molvan
