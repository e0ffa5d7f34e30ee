#include "platform/ui/Screen.h"

#include "platform/ui/KeyWindow.h"

#include <QPointer>
#include <QWidget>

namespace molvan::ui {

namespace {
QPointer<QWidget>& host()
{
    static QPointer<QWidget> h;
    return h;
}
QMarginsF& insets()
{
    static QMarginsF m;
    return m;
}
// A widget that has a size: one not yet laid out (no width or height) says nothing of the screen.
bool hasSize(const QWidget* view)
{
    return view && view->width() > 0 && view->height() > 0;
}
} // namespace

QRectF Screen::bounds()
{
    QWidget* view = host();
    if (!hasSize(view))
        view = KeyWindow::window();
    if (hasSize(view))
        return QRectF(QPointF(0, 0), QSizeF(view->size()));
    return QRectF(0, 0, 390, 844);
}

void Screen::setHostView(QWidget* view)
{
    host() = view;
}

QWidget* Screen::hostView()
{
    return host();
}

void Screen::reset()
{
    host() = nullptr;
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
