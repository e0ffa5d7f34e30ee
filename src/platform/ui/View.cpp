#include "platform/ui/View.h"

#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/FadeEffect.h"
#include "platform/ui/ViewState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QResizeEvent>

#include <cmath>

namespace molvan::ui {

namespace {

constexpr const char* typeNameKey = "_molvan_typeName";
constexpr const char* ownEffectName = "_molvan_opacity";

QRect pixelRect(const QRectF& r)
{
    // Round edges, not sizes, so two views that share an edge in points share it in pixels too.
    const int left = int(std::lround(r.left()));
    const int top = int(std::lround(r.top()));
    const int right = int(std::lround(r.left() + r.width()));
    const int bottom = int(std::lround(r.top() + r.height()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void applyGeometry(QWidget* view, const QRectF& frame, const QPointF& offset)
{
    const QRect target = pixelRect(frame.translated(offset));
    if (view->geometry() != target)
        view->setGeometry(target);
}

class AutoresizeFilter final : public QObject {
public:
    AutoresizeFilter(QWidget* view, Autoresize mask)
        : QObject(view)
        , m_view(view)
        , m_mask(mask)
    {
        setObjectName("_molvan_autoresize");
        view->installEventFilter(this);
        watchParent();
    }
    void setMask(Autoresize mask) { m_mask = mask; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::ParentChange) {
            watchParent();
        } else if (watched == m_parent && event->type() == QEvent::Resize) {
            auto* resize = static_cast<QResizeEvent*>(event);
            const QSize old = resize->oldSize();
            if (old.isValid()) {
                QRectF f = frame(m_view);
                const int mask = int(m_mask);
                if (mask & int(Autoresize::flexibleWidth))
                    f.setWidth(std::max(0.0, f.width() + (resize->size().width() - old.width())));
                if (mask & int(Autoresize::flexibleHeight))
                    f.setHeight(std::max(0.0, f.height() + (resize->size().height() - old.height())));
                setFrame(m_view, f);
            }
        }
        return false;
    }

private:
    void watchParent()
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = m_view->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
    }

    QWidget* m_view;
    QPointer<QWidget> m_parent;
    Autoresize m_mask;
};

} // namespace

void setAlpha(QWidget* view, double value)
{
    value = std::clamp(value, 0.0, 1.0);
    const double old = alpha(view);
    if (old != value && detail::transactionOpen()) {
        // An animation's block: the animator puts the old value back before it returns and moves the
        // view from there, so the drawing stays as it is meanwhile. A fade in would otherwise drop the
        // view's effect here only to make a new one for the old value at once.
        detail::recordAlpha(view, old);
        ViewState::of(view).alpha = value;
        return;
    }
    ViewState::of(view).alpha = value;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    const bool ours = effect && effect->objectName() == ownEffectName;
    // The painter blends in steps of 1/256: an alpha that close to 1 draws as opaque and one that close to 0
    // draws nothing, so they are drawn so. Above all, an effect a hair below opaque (the first frame of a fade
    // on a real clock) is one Qt paints straight onto the window, and every effect inside it (a dimmed line,
    // a shadow) then finds the window's device taken by that painter and is not drawn at all.
    constexpr double step = 1.0 / 512;
    if (value >= 1.0 - step) {
        if (ours)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        if (view->graphicsEffect())
            return; // another effect (a shadow) owns the slot; the stored value still reads back
        effect = new FadeEffect(view);
        effect->setObjectName(ownEffectName);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(value <= step ? 0.0 : value);
}

double alpha(const QWidget* view)
{
    const ViewState* state = ViewState::find(view);
    return state && state->alpha ? *state->alpha : 1.0;
}

void setFrame(QWidget* view, const QRectF& f)
{
    ViewState& state = ViewState::of(view);
    state.frame = f;
    applyGeometry(view, f, state.translation);
}

QRectF frame(const QWidget* view)
{
    const ViewState* state = ViewState::find(view);
    const QPointF offset = state ? state->translation : QPointF();
    if (state && state->frame) {
        const QRectF stored = *state->frame;
        // Someone may have moved the widget by hand since; the widget then tells the truth.
        if (pixelRect(stored.translated(offset)) == view->geometry())
            return stored;
    }
    return QRectF(view->geometry()).translated(-offset);
}

QRectF bounds(const QWidget* view)
{
    return QRectF(QPointF(0, 0), frame(view).size());
}

void setTranslation(QWidget* view, const QPointF& offset)
{
    const QRectF f = frame(view);
    const QPointF old = translation(view);
    if (old != offset && detail::transactionOpen())
        detail::recordTranslation(view, old);
    ViewState& state = ViewState::of(view);
    state.translation = offset;
    state.frame = f;
    applyGeometry(view, f, offset);
}

QPointF translation(const QWidget* view)
{
    const ViewState* state = ViewState::find(view);
    return state ? state->translation : QPointF();
}

void setHidden(QWidget* view, bool hidden)
{
    view->setHidden(hidden);
}

void addSubview(QWidget* parent, QWidget* child)
{
    if (!parent || !child || parent == child)
        return;
    const bool explicitlyHidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
    const QRectF f = frame(child);
    if (child->parentWidget() != parent) {
        child->setParent(parent);
        setFrame(child, f);
    }
    child->raise();
    if (!explicitlyHidden)
        child->show();
}

void insertSubview(QWidget* parent, QWidget* child, int index)
{
    addSubview(parent, child);
    const auto siblings = subviews(parent);
    if (index >= 0 && std::size_t(index) < siblings.size() && siblings[std::size_t(index)] != child)
        child->stackUnder(siblings[std::size_t(index)]);
}

void removeFromSuperview(QWidget* view)
{
    if (!view || !view->parentWidget())
        return;
    const QRectF f = frame(view);
    const bool hidden = view->isHidden();
    view->setParent(nullptr);
    ViewState::of(view).frame = f;
    // setParent hides; keep the view's own hidden flag as it was so a later addSubview shows it again.
    view->setAttribute(Qt::WA_WState_ExplicitShowHide, hidden);
}

QWidget* superview(const QWidget* view)
{
    return view->parentWidget();
}

std::vector<QWidget*> subviews(const QWidget* view)
{
    std::vector<QWidget*> out;
    for (QObject* o : view->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            out.push_back(w);
    }
    return out;
}

std::vector<QWidget*> recursiveSubviews(const QWidget* view)
{
    // All direct subviews first, then each one's own subtree in turn: a row's siblings come before the
    // views inside the row, which is the order the sheet joins content constraints in.
    std::vector<QWidget*> out = subviews(view);
    const std::size_t direct = out.size();
    for (std::size_t i = 0; i < direct; ++i) {
        const auto below = recursiveSubviews(out[i]);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

void setTypeName(QWidget* view, const QString& name)
{
    view->setProperty(typeNameKey, name);
}

QString typeName(const QWidget* view)
{
    const QVariant v = view->property(typeNameKey);
    if (v.isValid())
        return v.toString();
    QString name = QString::fromLatin1(view->metaObject()->className());
    const auto colons = name.lastIndexOf("::");
    return colons >= 0 ? name.mid(colons + 2) : name;
}

QString describe(const QWidget* view)
{
    const QRectF f = frame(view);
    const auto num = [](double v) { return QString::number(v, 'g', 10); };
    return QStringLiteral("<%1: 0x%2; frame = (%3 %4; %5 %6)>")
        .arg(typeName(view))
        .arg(quintptr(view), 0, 16)
        .arg(num(f.x()), num(f.y()), num(f.width()), num(f.height()));
}

void setAutoresizing(QWidget* view, Autoresize mask)
{
    auto* existing = static_cast<AutoresizeFilter*>(
        view->findChild<QObject*>(QStringLiteral("_molvan_autoresize"), Qt::FindDirectChildrenOnly));
    if (mask == Autoresize::none) {
        delete existing;
        return;
    }
    if (existing)
        existing->setMask(mask);
    else
        new AutoresizeFilter(view, mask);
}

void markSharedOwnership(QWidget* view)
{
    view->setProperty("_molvan_sharedOwnership", true);
}

bool hasSharedOwnership(const QWidget* view)
{
    return view->property("_molvan_sharedOwnership").toBool();
}

void detachSharedSubviews(QWidget* root)
{
    if (!root)
        return;
    for (QWidget* child : subviews(root)) {
        if (hasSharedOwnership(child))
            removeFromSuperview(child);
        else
            detachSharedSubviews(child);
    }
}

namespace {
bool releasingNow = false;
}

void releaseSharedWidgetsNow(const std::function<void()>& release)
{
    const bool outer = releasingNow;
    releasingNow = true;
    release();
    releasingNow = outer;
}

void releaseSharedWidget(QWidget* view)
{
    if (!view || !QCoreApplication::instance())
        return;
    // A visible widget may be in the middle of one of its own events; an off-screen one cannot be.
    const bool onScreen = view->isVisible();
    detachSharedSubviews(view);
    if (view->parentWidget())
        removeFromSuperview(view);
    if (onScreen && !releasingNow)
        view->deleteLater();
    else
        delete view;
}

} // namespace molvan::ui
