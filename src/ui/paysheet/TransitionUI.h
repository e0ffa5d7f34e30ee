#pragma once

#include "ui/foundation/ImageAsset.h"

#include <QString>

#include <optional>
#include <vector>

namespace molvan {

// A loading sequence: its assets (an image above a line of text) in play order, and its kind.
//
//   const TransitionUI& ui = TransitionUI::loading();   // three assets
struct TransitionUI {
    enum class Page { loading, finishing, shutdown, error };
    struct Asset {
        std::optional<ImageAsset> image;
        QString text;
    };

    std::vector<Asset> assets;
    Page page = Page::loading;

    // A number that is the same for one kind and differs between kinds (the listener id uses it).
    [[nodiscard]] QString description() const { return QString::number(int(page)); }

    // The four presets, each built once on first use.
    [[nodiscard]] static const TransitionUI& loading();
    [[nodiscard]] static const TransitionUI& finishing();
    [[nodiscard]] static const TransitionUI& shutdown();
    [[nodiscard]] static const TransitionUI& error();
};

} // namespace molvan
