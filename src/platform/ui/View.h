#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace molvan::ui {

// The view facilities the system expects of every view, over plain QWidgets, so any widget (ours, a
// label, a button) can be faded, shifted and identified without a common base class.
//
//   ui::addSubview(panel, label);
//   ui::setAlpha(label, 0.0);            // stored value, read back by alpha(); an opacity effect draws it
//   ui::setFrame(label, {16, 19.25, 358, 20.5});  // fractional points, rounded only on the widget
//   ui::setTranslation(panel, {0, 120}); // drawn offset over the frame, like a translation transform

// Alpha in [0, 1]. The value is stored on the widget and is what alpha() returns; drawing goes through a
// FadeEffect (a QGraphicsOpacityEffect that keeps the view's drawing while only the opacity moves) made on
// first use and removed again at 1, so opaque widgets carry no effect (a widget has room for one effect
// only; keep shadows on another widget).
void setAlpha(QWidget* view, double alpha);
[[nodiscard]] double alpha(const QWidget* view);

// The frame in the parent's coordinates, in fractional points. The widget's geometry is the frame plus
// the translation, rounded.
void setFrame(QWidget* view, const QRectF& frame);
[[nodiscard]] QRectF frame(const QWidget* view);
[[nodiscard]] QRectF bounds(const QWidget* view);

void setTranslation(QWidget* view, const QPointF& offset);
[[nodiscard]] QPointF translation(const QWidget* view);

// `isHidden` of the platform: the widget's own flag, not whether an ancestor hides it.
void setHidden(QWidget* view, bool hidden);
[[nodiscard]] inline bool isHidden(const QWidget* view) { return view->isHidden(); }

// Adds `child` on top of `parent`'s subviews and shows it unless it was explicitly hidden. A child that
// already sits in `parent` is brought to the front.
void addSubview(QWidget* parent, QWidget* child);
void insertSubview(QWidget* parent, QWidget* child, int index);
// Detaches from the parent without deleting; the caller (or the child's owner) keeps it.
void removeFromSuperview(QWidget* view);
[[nodiscard]] QWidget* superview(const QWidget* view);

// Direct widget children in stacking order, back to front (effects, timers and other QObjects are left
// out). recursiveSubviews is the direct subviews in that order followed by the recursiveSubviews of each
// of them in turn: for root(a(c(e)), b(d)) it is a, b, c, e, d.
[[nodiscard]] std::vector<QWidget*> subviews(const QWidget* view);
[[nodiscard]] std::vector<QWidget*> recursiveSubviews(const QWidget* view);

// The printed form used as a view's identity text: "<Type: 0x…; frame = (x y; w h)>". Type is the
// widget's type name (setTypeName), else its class name.
[[nodiscard]] QString describe(const QWidget* view);
// A view's printed type name; an explicit text per class, never a compiler's mangled name.
void setTypeName(QWidget* view, const QString& name);
[[nodiscard]] QString typeName(const QWidget* view);

// Lets a widget follow its parent's size: the margins to the parent's edges are kept on the axes asked.
enum class Autoresize { none = 0, flexibleWidth = 1, flexibleHeight = 2, flexibleSize = 3 };
void setAutoresizing(QWidget* view, Autoresize mask);

// Widgets owned by something other than their Qt parent (shared content views that move between
// hosts) are marked, and every host detaches them before it is deleted, so Qt's parent deletion never
// destroys a widget someone else still holds.
//
//   auto view = ui::makeShared<MyView>();  // unparented, marked, deleted when the last holder lets go
//   ui::detachSharedSubviews(host);        // in a host's destructor
void markSharedOwnership(QWidget* view);
[[nodiscard]] bool hasSharedOwnership(const QWidget* view);
void detachSharedSubviews(QWidget* root);

// The deleter of shared widgets: deletes at once when the widget is off screen, else after the current
// event (the widget may be handling it). Once the application object is gone (a static released while
// the process exits) a widget can no longer be destroyed safely, and it is left to the process's end.
void releaseSharedWidget(QWidget* view);
// Runs `release` with every shared widget it lets go deleted at once, also when on screen: for the
// application's exit, when no later event will come to delete them.
void releaseSharedWidgetsNow(const std::function<void()>& release);

template<typename T, typename... Args>
[[nodiscard]] std::shared_ptr<T> makeShared(Args&&... args)
{
    T* raw = new T(std::forward<Args>(args)...);
    markSharedOwnership(raw);
    // A host that deletes its window without detaching our views has already destroyed the widget
    // through Qt's parent deletion; the guard keeps the last holder from deleting it a second time.
    return std::shared_ptr<T>(raw, [guard = QPointer<QWidget>(raw)](T* p) {
        if (guard)
            releaseSharedWidget(p);
    });
}

} // namespace molvan::ui
