#include "ui/paysheet/PaysheetBars.h"

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/paysheet/Paysheet.h"

#include <QEvent>

namespace molvan {

double desiredHeaderFooterHeight(FixedLocation location, QWidget* bar)
{
    if (!bar)
        return 0;
    const auto page = Paysheet::currentPageIfAny();
    const ContentLayout layout = location == FixedLocation::footer ? page->footerLayout() : page->headerLayout();
    const auto& config = Paysheet::config();
    const double start = location == FixedLocation::header ? config.observedCornerRadius.value_or(config.cornerRadius / 2) : 0.0;
    std::vector<ContentView*> views;
    for (QWidget* w : ui::subviews(bar))
        if (ContentView* v = ContentView::from(w))
            views.push_back(v);
    return std::visit(
        [&](const auto& kind) -> double {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, ContentLayout::VerticallyStacked>) {
                double h = start;
                for (auto* v : views)
                    h += v->desiredHeight();
                return h;
            } else if constexpr (std::is_same_v<K, ContentLayout::HorizontallyStacked>) {
                double h = start;
                for (auto* v : views)
                    h = std::max(h, v->desiredHeight());
                return h;
            } else {
                ContentView* asView = ContentView::from(bar);
                return kind && asView ? kind(*asView) : 0.0;
            }
        },
        layout.value);
}

// ---- header

PaysheetHeaderView::PaysheetHeaderView()
{
    setObjectName("PaysheetHeaderView");
    ui::setTypeName(this, typeId());
    ui::setTranslatesAutoresizingMask(this, false);
}

PaysheetHeaderView::~PaysheetHeaderView()
{
    ui::detachSharedSubviews(this);
}

double PaysheetHeaderView::desiredHeight()
{
    return desiredHeaderFooterHeight(FixedLocation::header, this);
}

const ui::ConstraintPtr& PaysheetHeaderView::heightConstraint()
{
    if (!m_heightConstraint)
        m_heightConstraint = ui::anchor(this, ui::Attribute::height).equalTo(desiredHeight());
    return m_heightConstraint;
}

bool PaysheetHeaderView::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange && parentWidget())
        heightConstraint()->setActive(true);
    return QWidget::event(e);
}

void PaysheetHeaderView::phase(int which, HeightChange change, bool pageChange, double duration, const AnimationAdder& animation)
{
    QPointer<PaysheetHeaderView> self(this);
    animation([self, which, change, pageChange, duration] {
        if (!self)
            return;
        for (QWidget* w : ui::subviews(self)) {
            ContentView* v = ContentView::from(w);
            if (!v)
                continue;
            const auto hook = which == 1 ? v->willChangeHeightAnimation()
                : which == 2             ? v->changingHeightAnimation()
                                         : v->didChangeHeightAnimation();
            if (hook)
                hook(change, pageChange, duration);
            ui::setAlpha(v->contentView(), v->isVisible() ? 1.0 : 0.0);
        }
        if (which >= 2)
            self->heightConstraint()->setConstant(self->desiredHeight());
    });
}

bool PaysheetHeaderView::pointInside(const QPointF& point) const
{
    QWidget* bubble = nullptr;
    for (QWidget* w : ui::subviews(this))
        if (ui::typeName(w) == QStringLiteral("ProfileImageBubble"))
            bubble = w;
    if (bubble && ui::frame(bubble).contains(point))
        return true;
    return ui::bounds(this).contains(point);
}

void PaysheetHeaderView::willChangeHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder&)
{
    phase(1, c, p, d, a);
}

void PaysheetHeaderView::changingHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder&)
{
    phase(2, c, p, d, a);
}

void PaysheetHeaderView::didChangeHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder&)
{
    phase(3, c, p, d, a);
}

// ---- footer

PaysheetFooterView::PaysheetFooterView()
{
    setObjectName("PaysheetFooterView");
    ui::setTypeName(this, typeId());
    ui::setTranslatesAutoresizingMask(this, false);
    // Only a bar hidden on purpose starts transparent: a widget not yet placed in a window also reads as
    // hidden, and the bar would otherwise never show its buttons.
    ui::setAlpha(this, isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide) ? 0.0 : 1.0);
}

PaysheetFooterView::~PaysheetFooterView()
{
    ui::detachSharedSubviews(this);
}

double PaysheetFooterView::footerHeight()
{
    return desiredHeaderFooterHeight(FixedLocation::footer, this) + 3 * Paysheet::config().gridSize;
}

const ui::ConstraintPtr& PaysheetFooterView::heightConstraint()
{
    if (!m_heightConstraint)
        m_heightConstraint = ui::anchor(this, ui::Attribute::height).equalTo(footerHeight());
    return m_heightConstraint;
}

bool PaysheetFooterView::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange && parentWidget())
        heightConstraint()->setActive(true);
    return QWidget::event(e);
}

void PaysheetFooterView::changingHeight(HeightChange, bool, double, const AnimationAdder& a, const CompletionAdder&)
{
    QPointer<PaysheetFooterView> self(this);
    a([self] {
        if (self)
            self->heightConstraint()->setConstant(self->footerHeight());
    });
}

void PaysheetFooterView::didChangeHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    changingHeight(c, p, d, a, done);
}

} // namespace molvan
