#pragma once

#include "config/PresentationMode.h"

#include <QString>

#include <cmath>
#include <functional>
#include <optional>
#include <variant>

namespace molvan {

class ContentView;

// The kind of a change of the sheet's height.
enum class HeightChange { noChange, growing, shrinking };

// shrinking when new < previous, growing when previous < new, noChange otherwise (a height that is not
// a number compares false both ways and so gives noChange).
[[nodiscard]] constexpr HeightChange heightChange(double previous, double next)
{
    if (next < previous)
        return HeightChange::shrinking;
    if (previous < next)
        return HeightChange::growing;
    return HeightChange::noChange;
}

// One of the sheet's two bars.
enum class FixedLocation { header, footer };

// The three sections of a page.
enum class PaysheetSection { header, main, footer };

[[nodiscard]] QString rawValue(PaysheetSection section);
// Exactly "header", "main" or "footer" (case-sensitive); anything else is no section.
[[nodiscard]] std::optional<PaysheetSection> paysheetSection(const QString& raw);

// How a bar's height follows from its content views: stacked vertically (start value plus the sum of
// their heights), horizontally (the largest of the start value and their heights), or a custom function
// of the bar (no start value).
struct ContentLayout {
    struct VerticallyStacked {};
    struct HorizontallyStacked {};
    using Custom = std::function<double(ContentView& bar)>;

    std::variant<VerticallyStacked, HorizontallyStacked, Custom> value = VerticallyStacked{};

    [[nodiscard]] static ContentLayout verticallyStacked() { return {VerticallyStacked{}}; }
    [[nodiscard]] static ContentLayout horizontallyStacked() { return {HorizontallyStacked{}}; }
    [[nodiscard]] static ContentLayout custom(Custom f) { return {std::move(f)}; }
};

// The kinds of pages, as a public list.
enum class PaysheetPageType { loading, home, profile, webView, shippingDetails, currencyConversion, rateProtectionInfo, seventyTwoHourConversion };

} // namespace molvan
