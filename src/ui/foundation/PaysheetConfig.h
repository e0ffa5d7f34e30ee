#pragma once

#include "config/BrandedBackgroundCheckoutConfig.h"
#include "ui/foundation/Colors.h"

#include <QFont>
#include <QMarginsF>
#include <QRectF>

#include <memory>
#include <optional>

namespace molvan {

// The sheet's shared look: metrics, fonts and the colour sheet. One instance lives as shared() (the
// sheet's Paysheet::config()), made on first use and kept across resets.
//
//   const auto& config = Paysheet::config();
//   double side = config.contentViewSideMargin; // 16
struct PaysheetConfig {
    PaysheetConfig();

    [[nodiscard]] static PaysheetConfig& shared();

    double gridSize = 8;
    double cornerRadius = 38.5;
    // When set, replaces half of cornerRadius as the top inset of a page's header bar.
    std::optional<double> observedCornerRadius;
    double topMargin = 44;
    double animationTiming = 0.3; // seconds
    double modalAnimationDuration = 0.8;
    double contentViewSideMargin = 16;
    double ctaBorderWidth = 0.5;
    QRectF carouselImageSize{0, 0, 150, 100};
    double inset;                 // 2 × gridSize
    QMarginsF labelInsets;        // 16 on every side
    QRectF tableCellIconSize;     // 3 × gridSize square
    QRectF tableCellButtonSize;   // 2 × gridSize square

    QFont primaryFont;
    QFont secondaryFont;
    QFont tertiaryFont;
    QFont quaternaryFont;
    QFont boldFont;
    QFont starLabelFont;
    QFont headerFont;
    QFont profileTitleLabelFont;
    QFont profilePageLinksFont;
    QFont systemFont13;
    QFont systemFont15;
    QFont systemFont24;
    QFont systemFont30;

    ColorSheet colorSheet;
    std::shared_ptr<BrandedBackgroundCheckoutConfig> brandedBackgroundConfig;
};

} // namespace molvan
