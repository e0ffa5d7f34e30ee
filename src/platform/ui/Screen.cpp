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
