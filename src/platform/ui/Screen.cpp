#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace molvan::ui {

namespace {
std::optional<QSizeF>& sizeOverride()
{
    static std::optional<QSizeF> s;
    return s;
}
QMarginsF& insets()
{
    static QMarginsF m;
    return m;
}
} // namespace

QRectF Screen::bounds()
{
    if (sizeOverride())
        return QRectF(QPointF(0, 0), *sizeOverride());
    // The offscreen platform of the tests and headless runs ignores a requested screen size; honour the
    // same setting here, so "the screen" is the phone-sized one that was asked for.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        const QByteArray asked = qgetenv("QT_QPA_OFFSCREEN_SCREEN_SIZE");
        const auto parts = asked.split('x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
            return QRectF(0, 0, parts[0].toInt(), parts[1].toInt());
    }
    if (auto* screen = QGuiApplication::primaryScreen())
        return QRectF(QPointF(0, 0), QSizeF(screen->geometry().size()));
    return QRectF(0, 0, 390, 844);
}

void Screen::setSize(const QSizeF& size)
{
    sizeOverride() = size;
}

void Screen::reset()
{
    sizeOverride().reset();
    insets() = QMarginsF();
}

QMarginsF Screen::safeAreaInsets()
{
    return insets();
}

void Screen::setSafeAreaInsets(const QMarginsF& m)
{
    insets() = m;
}

} // namespace molvan::ui
