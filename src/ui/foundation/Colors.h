#pragma once

#include <QColor>

#include <map>
#include <optional>
#include <variant>

namespace molvan {

// The names of the colour sheet's entries.
enum class ColorType {
    primary,
    label,
    secondaryLabel,
    buttonNormalText,
    systemBackground,
    translucent,
    blackText,
    systemGreen,
    systemGray,
    systemRed,
    systemOrange,
    lightOrange,
    darkOrange,
    systemFill,
    quaternarySystemFill,
    darkGrayHex979797,
    lightGrayHexEAECED,
    transparent,
    callToActionBlueButton0070BA,
    // Our own entries, for the call-to-action's titles to stay readable in both looks (4.5:1 or better
    // against what they are drawn on).
    // The brand blue as a title or border on the panel: the brand blue itself in the light look, a
    // lighter blue in the dark one, where the brand blue is too dark to read on the panel.
    primaryOnPanel,
    // The fill of the failed call-to-action under its white title, in both looks.
    errorRed,
};

// The interface style the checkout draws in. Qt 6.4 cannot ask the system for its colour scheme, so the
// default is read from the application palette (a dark window colour means dark) and a host may set it.
//
//   molvan::Appearance::set(molvan::InterfaceStyle::dark);
enum class InterfaceStyle { light, dark };

class Appearance final {
public:
    [[nodiscard]] static InterfaceStyle current();
    static void set(InterfaceStyle style);
    // Back to the palette's answer.
    static void reset();
};

// A light colour with an optional dark one.
struct DualModeColor {
    enum class Mode { light, dark };

    QColor light;
    std::optional<QColor> dark;

    // The colour for a mode: dark falls back to light when there is no dark colour.
    [[nodiscard]] QColor color(Mode mode) const { return mode == Mode::dark && dark ? *dark : light; }
    // The colour for the current appearance.
    [[nodiscard]] QColor current() const;
};

// Anything the sheet can hold as a colour: a plain colour or a light-and-dark pair.
using ColorUsable = std::variant<QColor, DualModeColor>;
using ColorSheet = std::map<ColorType, ColorUsable>;

// The colour of `type` in `sheet`: with a mode, that mode's colour of a pair (a plain colour is the same
// in both); with none, the entry's colour for the current appearance. A missing key gives transparent.
//
//   QColor c = molvan::color(Paysheet::config().colorSheet, ColorType::label, DualModeColor::Mode::dark);
[[nodiscard]] QColor color(const ColorSheet& sheet, ColorType type, std::optional<DualModeColor::Mode> mode = std::nullopt);
// ColorType.color: the shared sheet's colour, no mode.
[[nodiscard]] QColor colorOf(ColorType type);

// The default colour sheet of a fresh configuration.
[[nodiscard]] ColorSheet defaultColorSheet();

// The colour schemes of a call-to-action state.
enum class CTAButtonColors { blue, blueBorderOnly, errorRed };

// The opaque dark grey of the panel in dark mode.
[[nodiscard]] inline QColor darkPanelColor() { return QColor::fromRgbF(0.17f, 0.18f, 0.18f, 1.0f); }

// Perceived brightness over linearised components: sqrt(0.299 R² + 0.587 G² + 0.114 B²).
[[nodiscard]] double luminance(const QColor& color);

} // namespace molvan
