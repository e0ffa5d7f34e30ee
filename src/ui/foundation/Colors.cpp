#include "ui/foundation/Colors.h"

#include "ui/foundation/PaysheetConfig.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace molvan {

namespace {
std::optional<InterfaceStyle>& styleOverride()
{
    static std::optional<InterfaceStyle> s;
    return s;
}
} // namespace

InterfaceStyle Appearance::current()
{
    if (styleOverride())
        return *styleOverride();
    if (qGuiApp && QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5)
        return InterfaceStyle::dark;
    return InterfaceStyle::light;
}

void Appearance::set(InterfaceStyle style)
{
    styleOverride() = style;
}

void Appearance::reset()
{
    styleOverride().reset();
}

QColor DualModeColor::current() const
{
    return color(Appearance::current() == InterfaceStyle::dark ? Mode::dark : Mode::light);
}

QColor color(const ColorSheet& sheet, ColorType type, std::optional<DualModeColor::Mode> mode)
{
    const auto it = sheet.find(type);
    if (it == sheet.end())
        return QColor(Qt::transparent);
    if (const auto* plain = std::get_if<QColor>(&it->second))
        return *plain;
    const auto& pair = std::get<DualModeColor>(it->second);
    return mode ? pair.color(*mode) : pair.current();
}

QColor colorOf(ColorType type)
{
    return color(PaysheetConfig::shared().colorSheet, type);
}

ColorSheet defaultColorSheet()
{
    const auto pair = [](QColor light, QColor dark) { return ColorUsable(DualModeColor{light, dark}); };
    return {
        // The brand blue is too dark on the dark panel (about 2.6:1); its dark variant keeps drawings
        // tinted with it at better than 3:1 there, and white bold titles on it still read.
        {ColorType::primary, pair(QColor(0x00, 0x70, 0xBA), QColor(0x1A, 0x8A, 0xD4))},
        {ColorType::label, pair(QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF))},
        {ColorType::secondaryLabel, pair(QColor(60, 60, 67, 153), QColor(235, 235, 245, 153))},
        {ColorType::buttonNormalText, QColor(0xFF, 0xFF, 0xFF)},
        // The background of rows and bordered buttons that sit on the sheet: the sheet's own panel colour
        // in either appearance, so they never show as a band of another shade on it.
        {ColorType::systemBackground, pair(QColor(0xFF, 0xFF, 0xFF), darkPanelColor())},
        {ColorType::translucent, QColor(0, 0, 0, 102)},
        {ColorType::blackText, QColor(0x2C, 0x2E, 0x2F)},
        {ColorType::systemGreen, pair(QColor(52, 199, 89), QColor(48, 209, 88))},
        {ColorType::systemGray, pair(QColor(142, 142, 147), QColor(142, 142, 147))},
        {ColorType::systemRed, pair(QColor(255, 59, 48), QColor(255, 69, 58))},
        {ColorType::systemOrange, pair(QColor(255, 149, 0), QColor(255, 159, 10))},
        {ColorType::lightOrange, QColor(0xFF, 0xF4, 0xE0)},
        {ColorType::darkOrange, QColor(0xC5, 0x5A, 0x00)},
        {ColorType::systemFill, pair(QColor(120, 120, 128, 51), QColor(120, 120, 128, 92))},
        {ColorType::quaternarySystemFill, pair(QColor(116, 116, 128, 20), QColor(118, 118, 128, 46))},
        {ColorType::darkGrayHex979797, QColor(0x97, 0x97, 0x97)},
        {ColorType::lightGrayHexEAECED, QColor(0xEA, 0xEC, 0xED)},
        {ColorType::transparent, QColor(Qt::transparent)},
        {ColorType::callToActionBlueButton0070BA, QColor(0x00, 0x70, 0xBA)},
        // 5.2:1 on white; 5.0:1 on the dark panel.
        {ColorType::primaryOnPanel, pair(QColor(0x00, 0x70, 0xBA), QColor(0x4D, 0xA3, 0xE0))},
        // White reads on it at 5.3:1.
        {ColorType::errorRed, QColor(0xD0, 0x24, 0x1B)},
    };
}

double luminance(const QColor& c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = lin(c.redF()), g = lin(c.greenF()), b = lin(c.blueF());
    return std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b);
}

} // namespace molvan
