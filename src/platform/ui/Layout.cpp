#include "platform/ui/Layout.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewState.h"
#include "platform/ui/detail/ConstraintRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace molvan::ui {

namespace {

bool g_scheduled = false;
int g_solving = 0;

enum class Kind { lo, hi, center, size };
enum class Axis { x, y };

struct AxisValue {
    std::optional<double> lo, hi, center, size;

    [[nodiscard]] int known() const { return int(lo.has_value()) + int(hi.has_value()) + int(center.has_value()) + int(size.has_value()); }
    [[nodiscard]] bool complete() const { return lo && hi && center && size; }

    std::optional<double>& slot(Kind k)
    {
        switch (k) {
        case Kind::lo: return lo;
        case Kind::hi: return hi;
        case Kind::center: return center;
        case Kind::size: return size;
        }
        return lo;
    }

    // With any two values known, the other two follow.
    void derive()
    {
        if (known() < 2 || complete())
            return;
        if (lo && hi) {
            size = *hi - *lo;
        } else if (lo && size) {
            hi = *lo + *size;
        } else if (hi && size) {
            lo = *hi - *size;
        } else if (center && size) {
            lo = *center - *size / 2;
            hi = *center + *size / 2;
        } else if (lo && center) {
            size = 2 * (*center - *lo);
            hi = *lo + *size;
        } else if (hi && center) {
            size = 2 * (*hi - *center);
            lo = *hi - *size;
        }
        if (lo && hi && !size)
            size = *hi - *lo;
        if (lo && size && !hi)
            hi = *lo + *size;
        if (lo && hi)
            center = (*lo + *hi) / 2;
    }
};

std::optional<std::pair<Axis, Kind>> split(Attribute a)
{
    switch (a) {
    case Attribute::left:
    case Attribute::leading: return std::pair{Axis::x, Kind::lo};
    case Attribute::right:
    case Attribute::trailing: return std::pair{Axis::x, Kind::hi};
    case Attribute::centerX: return std::pair{Axis::x, Kind::center};
    case Attribute::width: return std::pair{Axis::x, Kind::size};
    case Attribute::top: return std::pair{Axis::y, Kind::lo};
    case Attribute::bottom: return std::pair{Axis::y, Kind::hi};
    case Attribute::centerY: return std::pair{Axis::y, Kind::center};
    case Attribute::height: return std::pair{Axis::y, Kind::size};
    case Attribute::none: return std::nullopt;
    }
    return std::nullopt;
}

QWidget* commonAncestor(QWidget* a, QWidget* b)
{
    for (QWidget* n = a; n; n = n->parentWidget())
        if (n == b || n->isAncestorOf(b))
            return n;
    return nullptr;
}

// The space a constraint is solved in: its items' frames are compared in that view's coordinates.
QWidget* spaceOf(const Constraint& c)
{
    QWidget* a = c.first().view;
    if (!a || !a->parentWidget())
        return nullptr;
    if (c.second().attribute == Attribute::none || !c.second().view)
        return a->parentWidget();
    return commonAncestor(a->parentWidget(), c.second().view);
}

int depth(const QWidget* w)
{
    int d = 0;
    for (; w; w = w->parentWidget())
        ++d;
    return d;
}

// The view's frame in `space`'s coordinates (layout frames, translations left out).
QRectF rectInSpace(QWidget* view, QWidget* space)
{
    if (view == space)
        return bounds(view);
    QRectF r = frame(view);
    for (QWidget* p = view->parentWidget(); p && p != space; p = p->parentWidget())
        r.translate(frame(p).topLeft());
    return r;
}

QMarginsF guideInsets(QWidget* view, Guide guide)
{
    if (guide == Guide::layoutMargins)
        return QMarginsF(8, 8, 8, 8);
    if (guide != Guide::safeArea)
        return {};
    // The screen's insets, where the view reaches into them. A top-level view is the window.
    const QMarginsF screen = Screen::safeAreaInsets();
    QWidget* window = view->window();
    const QRectF inWindow = view == window ? bounds(view) : rectInSpace(view, window);
    const QRectF w = bounds(window);
    return QMarginsF(std::max(0.0, screen.left() - inWindow.left()), std::max(0.0, screen.top() - inWindow.top()),
        std::max(0.0, screen.right() - (w.right() - inWindow.right())),
        std::max(0.0, screen.bottom() - (w.bottom() - inWindow.bottom())));
}

bool isPlainWidget(const QWidget* w)
{
    return w->metaObject() == &QWidget::staticMetaObject;
}

bool same(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool same(const QMarginsF& a, const QMarginsF& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

} // namespace

namespace detail {

// A plain text label's heights for the widths the layout asked, with everything the label's own
// measuring reads: a label measures its text afresh at every call, and the layout asks again on every
// frame of an animation.
struct HeightMemo {
    QString text;
    QFont font;
    Qt::Alignment alignment;
    bool wordWrap = false;
    int margin = 0;
    int indent = 0;
    QMargins contents;
    QSize minimum;
    int maximumWidth = 0;
    int frameWidth = 0;
    int dpi = 0;
    Qt::TextFormat format = Qt::AutoText;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::TextInteractionFlags interaction;
    bool hasBuddy = false;
    // (width, height), the latest last; a few, as a pass may ask at more than one width.
    std::vector<std::pair<int, int>> heights;

    static HeightMemo of(const QLabel* label)
    {
        return {label->text(), label->font(), label->alignment(), label->wordWrap(), label->margin(), label->indent(),
            label->contentsMargins(), label->minimumSize(), label->maximumWidth(), label->frameWidth(), label->logicalDpiY(),
            label->textFormat(), label->layoutDirection(), label->textInteractionFlags(), label->buddy() != nullptr, {}};
    }

    [[nodiscard]] bool sameInputs(const HeightMemo& o) const
    {
        return alignment == o.alignment && wordWrap == o.wordWrap && margin == o.margin && indent == o.indent && contents == o.contents
            && minimum == o.minimum && maximumWidth == o.maximumWidth && frameWidth == o.frameWidth && dpi == o.dpi && format == o.format
            && direction == o.direction && interaction == o.interaction && hasBuddy == o.hasBuddy && text == o.text && font == o.font;
    }
};

} // namespace detail

namespace {

int heightForWidth(QWidget* view, int width)
{
    // Only labels that measure as Qt's own class does: a subclass may measure by rules of its own.
    auto* label = qobject_cast<QLabel*>(view);
    if (label && label->metaObject() != &QLabel::staticMetaObject) {
        const ViewState* state = ViewState::find(view);
        if (!state || !state->measuresAsLabel)
            label = nullptr;
    }
    if (!label || !label->pixmap().isNull() || !label->picture().isNull() || label->movie())
        return view->heightForWidth(width);
    auto now = detail::HeightMemo::of(label);
    auto& memo = ViewState::of(view).heightMemo;
    if (!memo || !memo->sameInputs(now))
        memo = std::make_shared<detail::HeightMemo>(std::move(now));
    auto& heights = memo->heights;
    for (const auto& [w, h] : heights)
        if (w == width)
            return h;
    const int h = view->heightForWidth(width);
    if (heights.size() == 4)
        heights.erase(heights.begin());
    heights.emplace_back(width, h);
    return h;
}

double intrinsic(QWidget* view, Axis axis, std::optional<double> width)
{
    const QRectF current = frame(view);
    if (isPlainWidget(view))
        return axis == Axis::x ? current.width() : current.height();
    if (axis == Axis::y && width && view->hasHeightForWidth())
        return heightForWidth(view, int(std::lround(*width)));
    const QSize hint = view->sizeHint();
    const int h = axis == Axis::x ? hint.width() : hint.height();
    if (h >= 0)
        return h;
    return axis == Axis::x ? current.width() : current.height();
}

// One outside value a pass read: a view's frame in the space, a guide's insets, an intrinsic size.
struct Probe {
    enum class Kind { rect, insets, intrinsic };
    Kind kind;
    QPointer<QWidget> view;
    Guide guide = Guide::view;
    Axis axis = Axis::x;
    std::optional<double> width;
    QRectF rect;
    QMarginsF insets;
    double value = 0;
};

} // namespace

namespace detail {

// What a pass over a space went by and what it placed. A pass is a function of these alone, so while
// every one of them reads the same again the frames it set still stand and the next pass has nothing
// to do: an animation frame that moves the panel re-lays the sheet's root, not every row inside it.
struct SpaceMemo {
    struct Input {
        std::weak_ptr<Constraint> constraint;
        double constant;
        bool firstTranslates;
    };
    struct Placed {
        QPointer<QWidget> view;
        QPointF offset;
        QRectF frame;
    };
    std::vector<Input> inputs;
    std::vector<Probe> probes;
    std::vector<Placed> placed;
};

} // namespace detail

namespace {

QPointF offsetInSpace(QWidget* view, QWidget* space)
{
    QPointF offset;
    for (QWidget* p = view->parentWidget(); p && p != space; p = p->parentWidget())
        offset += frame(p).topLeft();
    return offset;
}

bool stillHolds(const detail::SpaceMemo& memo, QWidget* space, const std::vector<Constraint*>& constraints)
{
    if (memo.inputs.size() != constraints.size())
        return false;
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        const auto& in = memo.inputs[i];
        const Constraint* c = constraints[i];
        if (in.constraint.lock().get() != c || in.constant != c->constant() || in.firstTranslates != translatesAutoresizingMask(c->first().view))
            return false;
    }
    for (const Probe& p : memo.probes) {
        if (!p.view)
            return false;
        if (p.kind == Probe::Kind::rect && !same(rectInSpace(p.view, space), p.rect))
            return false;
        if (p.kind == Probe::Kind::insets && !same(guideInsets(p.view, p.guide), p.insets))
            return false;
    }
    for (const auto& placed : memo.placed)
        if (!placed.view || !same(frame(placed.view), placed.frame) || offsetInSpace(placed.view, space) != placed.offset)
            return false;
    // Sizes last: they cost the most to read again.
    for (const Probe& p : memo.probes)
        if (p.kind == Probe::Kind::intrinsic && intrinsic(p.view, p.axis, p.width) != p.value)
            return false;
    return true;
}

class Solver {
public:
    Solver(QWidget* space, std::vector<Constraint*> constraints)
        : m_space(space)
        , m_constraints(std::move(constraints))
    {
        m_memo.inputs.reserve(m_constraints.size());
        for (Constraint* c : m_constraints) {
            QWidget* v = c->first().view;
            const bool translates = translatesAutoresizingMask(v);
            m_memo.inputs.push_back({c->shared_from_this(), c->constant(), translates});
            if (v != m_space && !translates && m_unknown.insert(v).second)
                m_unknownInOrder.push_back(v);
        }
    }

    // What this pass went by and placed, once it has run.
    detail::SpaceMemo takeMemo() { return std::move(m_memo); }

    void run()
    {
        std::map<std::pair<QWidget*, Axis>, std::pair<Kind, double>> pins;
        for (int round = 0; round < 3; ++round) {
            m_values.clear();
            for (const auto& [key, pin] : pins) {
                auto& v = value(key.first, key.second);
                v.slot(pin.first) = pin.second;
            }
            solveAxis(Axis::x);
            solveAxis(Axis::y);
            bool clamped = false;
            for (Constraint* c : m_constraints) {
                if (c->relation() == Relation::equal)
                    continue;
                auto attr = split(c->first().attribute);
                QWidget* v = c->first().view;
                if (!attr || !m_unknown.count(v))
                    continue;
                auto rhs = rightSide(*c);
                auto& box = value(v, attr->first);
                auto current = box.slot(attr->second);
                if (!rhs || !current)
                    continue;
                const bool violated = c->relation() == Relation::lessThanOrEqual ? *current > *rhs + 1e-9 : *current < *rhs - 1e-9;
                if (violated && !pins.count({v, attr->first})) {
                    pins[{v, attr->first}] = {attr->second, *rhs};
                    clamped = true;
                }
            }
            if (!clamped)
                break;
        }
        apply();
    }

private:
    AxisValue& value(QWidget* view, Axis axis) { return m_values[{view, axis}]; }

    QRectF probeRect(QWidget* view)
    {
        const QRectF r = rectInSpace(view, m_space);
        m_memo.probes.push_back({Probe::Kind::rect, view, Guide::view, Axis::x, std::nullopt, r, {}, 0});
        return r;
    }

    QMarginsF probeInsets(QWidget* view, Guide guide)
    {
        const QMarginsF in = guideInsets(view, guide);
        m_memo.probes.push_back({Probe::Kind::insets, view, guide, Axis::x, std::nullopt, {}, in, 0});
        return in;
    }

    double probeIntrinsic(QWidget* view, Axis axis, std::optional<double> width)
    {
        const double v = intrinsic(view, axis, width);
        m_memo.probes.push_back({Probe::Kind::intrinsic, view, Guide::view, axis, width, {}, {}, v});
        return v;
    }

    // The known value of an item's attribute, in space coordinates.
    std::optional<double> read(const Constraint::Item& item)
    {
        auto attr = split(item.attribute);
        if (!attr || !item.view)
            return std::nullopt;
        QWidget* v = item.view;
        std::optional<double> raw;
        if (m_unknown.count(v)) {
            raw = value(v, attr->first).slot(attr->second);
        } else {
            const QRectF r = probeRect(v);
            const bool x = attr->first == Axis::x;
            switch (attr->second) {
            case Kind::lo: raw = x ? r.left() : r.top(); break;
            case Kind::hi: raw = x ? r.right() : r.bottom(); break;
            case Kind::center: raw = x ? r.center().x() : r.center().y(); break;
            case Kind::size: raw = x ? r.width() : r.height(); break;
            }
        }
        if (!raw || item.guide == Guide::view)
            return raw;
        const QMarginsF in = probeInsets(v, item.guide);
        const bool x = attr->first == Axis::x;
        const double before = x ? in.left() : in.top();
        const double after = x ? in.right() : in.bottom();
        switch (attr->second) {
        case Kind::lo: return *raw + before;
        case Kind::hi: return *raw - after;
        case Kind::center: return *raw + (before - after) / 2;
        case Kind::size: return *raw - before - after;
        }
        return raw;
    }

    std::optional<double> rightSide(const Constraint& c)
    {
        if (c.second().attribute == Attribute::none)
            return c.constant();
        auto other = read(c.second());
        if (!other)
            return std::nullopt;
        return c.multiplier() * *other + c.constant();
    }

    void solveAxis(Axis axis)
    {
        const int limit = 8 + 4 * int(m_constraints.size());
        for (int pass = 0; pass < limit; ++pass) {
            bool progress = false;
            for (Constraint* c : m_constraints) {
                if (c->relation() != Relation::equal)
                    continue;
                auto attr = split(c->first().attribute);
                QWidget* v = c->first().view;
                if (!attr || attr->first != axis || !m_unknown.count(v))
                    continue;
                auto& box = value(v, axis);
                if (box.slot(attr->second) || box.complete())
                    continue;
                if (box.known() >= 2)
                    continue; // already fixed; a further equality would conflict
                auto rhs = rightSide(*c);
                if (!rhs)
                    continue;
                box.slot(attr->second) = *rhs;
                box.derive();
                progress = true;
            }
            if (progress)
                continue;
            // An equality binds both of its items: a view known only through the second item of a
            // constraint (a bar's bottom pinned to the content's top) takes its value from the first.
            for (Constraint* c : m_constraints) {
                if (c->relation() != Relation::equal || c->second().attribute == Attribute::none)
                    continue;
                const Constraint::Item& other = c->second();
                auto attr = split(other.attribute);
                if (!attr || attr->first != axis || !other.view || other.view == m_space || !m_unknown.count(other.view)
                    || other.guide != Guide::view || c->multiplier() == 0.0)
                    continue;
                auto& box = value(other.view, axis);
                if (box.slot(attr->second) || box.known() >= 2)
                    continue;
                auto known = read(c->first());
                if (!known)
                    continue;
                box.slot(attr->second) = (*known - c->constant()) / c->multiplier();
                box.derive();
                progress = true;
            }
            if (progress)
                continue;
            // Stalled: an item with one value takes its intrinsic size, then one with none keeps its frame.
            for (QWidget* v : m_unknownInOrder) {
                auto& box = value(v, axis);
                if (box.known() == 1 && !box.size) {
                    std::optional<double> width;
                    if (axis == Axis::y)
                        width = value(v, Axis::x).size;
                    box.size = probeIntrinsic(v, axis, width);
                    box.derive();
                    progress = true;
                    break;
                }
            }
            if (progress)
                continue;
            for (QWidget* v : m_unknownInOrder) {
                auto& box = value(v, axis);
                if (box.known() == 0 || (box.known() == 1 && box.size)) {
                    const QRectF r = probeRect(v);
                    if (!box.size)
                        box.size = axis == Axis::x ? r.width() : r.height();
                    box.lo = axis == Axis::x ? r.left() : r.top();
                    box.derive();
                    progress = true;
                    break;
                }
            }
            if (!progress)
                break;
        }
    }

    void apply()
    {
        std::vector<QWidget*> order = m_unknownInOrder;
        std::stable_sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) { return depth(a) < depth(b); });
        for (QWidget* v : order) {
            const auto& x = value(v, Axis::x);
            const auto& y = value(v, Axis::y);
            if (!x.lo || !x.size || !y.lo || !y.size)
                continue;
            const QPointF offset = offsetInSpace(v, m_space);
            const QRectF f(*x.lo - offset.x(), *y.lo - offset.y(), std::max(0.0, *x.size), std::max(0.0, *y.size));
            setFrame(v, f);
            m_memo.placed.push_back({v, offset, f});
        }
    }

    QWidget* m_space;
    std::vector<Constraint*> m_constraints;
    // The views the constraints place, for lookups, and in the order the constraints first name them:
    // where the solver must pick one (a stall, a cycle), it picks by that order, never by address.
    std::set<QWidget*> m_unknown;
    std::vector<QWidget*> m_unknownInOrder;
    std::map<std::pair<QWidget*, Axis>, AxisValue> m_values;
    detail::SpaceMemo m_memo;
};

// Re-lays a space when its size changes, like the platform's layout on bounds changes.
class SpaceWatcher final : public QObject {
public:
    explicit SpaceWatcher(QWidget* space)
        : QObject(space)
    {
        setObjectName("_molvan_layoutWatcher");
        space->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && g_solving == 0)
            layoutIfNeeded(static_cast<QWidget*>(watched));
        return false;
    }
};

void watch(QWidget* space)
{
    bool& watched = ViewState::of(space).layoutWatched;
    if (!watched)
        new SpaceWatcher(space);
    watched = true;
}

void solve(QWidget* space, std::vector<Constraint*> constraints)
{
    auto& memo = ViewState::of(space).spaceMemo;
    if (memo && stillHolds(*memo, space, constraints))
        return;
    const QPointer<QWidget> alive(space);
    Solver solver(space, std::move(constraints));
    solver.run();
    // The memo is looked up again: the pass may have made and dropped other views' entries.
    if (alive)
        ViewState::of(space).spaceMemo = std::make_shared<detail::SpaceMemo>(solver.takeMemo());
}

} // namespace

void setMeasuresAsLabel(QLabel* label)
{
    ViewState::of(label).measuresAsLabel = true;
}

void setNeedsLayout(QWidget*)
{
    if (g_scheduled || !QCoreApplication::instance())
        return;
    g_scheduled = true;
    dispatch::onMain(
        [] {
            g_scheduled = false;
            layoutIfNeeded(nullptr);
        },
        dispatch::Turn::later);
}

void layoutIfNeeded(QWidget* view)
{
    detail::pruneDeadConstraints();
    QWidget* window = view ? view->window() : nullptr;
    std::unordered_map<QWidget*, std::vector<Constraint*>> bySpace;
    std::vector<QWidget*> spaces;
    for (const auto& c : detail::activeConstraints()) {
        QWidget* space = spaceOf(*c);
        if (!space || (window && space->window() != window))
            continue;
        auto& list = bySpace[space];
        if (list.empty())
            spaces.push_back(space);
        list.push_back(c.get());
    }
    std::stable_sort(spaces.begin(), spaces.end(), [](QWidget* a, QWidget* b) { return depth(a) < depth(b); });
    ++g_solving;
    for (QWidget* space : spaces) {
        watch(space);
        solve(space, std::move(bySpace[space]));
    }
    --g_solving;
}

} // namespace molvan::ui
