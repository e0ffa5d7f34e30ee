#include "platform/ui/Constraint.h"

#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ViewState.h"
#include "platform/ui/detail/ConstraintRegistry.h"

#include <algorithm>

namespace molvan::ui {

namespace detail {

ConstraintList& activeConstraints()
{
    // Never destroyed: views held by longer-lived statics (the sheet's shared registry) deactivate their
    // constraints while the program exits, after this list would otherwise be gone.
    static auto* list = new ConstraintList;
    return *list;
}

void pruneDeadConstraints()
{
    auto& list = activeConstraints();
    list.erase(std::remove_if(list.begin(), list.end(),
                   [](const ConstraintPtr& c) {
                       const bool dead = !c->first().view || (c->second().attribute != Attribute::none && !c->second().view);
                       return dead;
                   }),
        list.end());
}

} // namespace detail

namespace {

QWidget* commonAncestor(QWidget* a, QWidget* b)
{
    for (QWidget* n = a; n; n = n->parentWidget()) {
        if (n == b || n->isAncestorOf(b))
            return n;
    }
    return nullptr;
}
} // namespace

Constraint::Constraint(Item first, Relation relation, Item second, double multiplier, double constant)
    : m_first(std::move(first))
    , m_relation(relation)
    , m_second(std::move(second))
    , m_multiplier(multiplier)
    , m_constant(constant)
{
}

ConstraintPtr Constraint::make(Item first, Relation relation, Item second, double multiplier, double constant)
{
    return std::make_shared<Constraint>(std::move(first), relation, std::move(second), multiplier, constant);
}

void Constraint::setConstant(double constant)
{
    if (constant == m_constant)
        return;
    if (detail::transactionOpen())
        detail::recordConstant(shared_from_this(), m_constant);
    m_constant = constant;
    if (m_active && m_first.view)
        setNeedsLayout(m_first.view);
}

void Constraint::setActive(bool active)
{
    if (active == m_active)
        return;
    auto& list = detail::activeConstraints();
    if (active) {
        if (!m_first.view)
            return;
        list.push_back(shared_from_this());
    } else {
        list.erase(std::remove(list.begin(), list.end(), shared_from_this()), list.end());
    }
    m_active = active;
    if (m_first.view)
        setNeedsLayout(m_first.view);
}

void Constraint::activate(const ConstraintList& constraints)
{
    for (const auto& c : constraints)
        if (c)
            c->setActive(true);
}

void Constraint::deactivate(const ConstraintList& constraints)
{
    for (const auto& c : constraints)
        if (c)
            c->setActive(false);
}

QWidget* Constraint::holder() const
{
    if (!m_first.view)
        return nullptr;
    if (!m_second.view)
        return m_first.view;
    return commonAncestor(m_first.view, m_second.view);
}

ConstraintPtr LayoutAnchor::equalTo(const LayoutAnchor& other, double constant) const
{
    return equalTo(other, 1.0, constant);
}

ConstraintPtr LayoutAnchor::equalTo(const LayoutAnchor& other, double multiplier, double constant) const
{
    return Constraint::make({view, attribute, guide}, Relation::equal, {other.view, other.attribute, other.guide},
        multiplier, constant);
}

ConstraintPtr LayoutAnchor::lessThanOrEqualTo(const LayoutAnchor& other, double constant) const
{
    return Constraint::make({view, attribute, guide}, Relation::lessThanOrEqual,
        {other.view, other.attribute, other.guide}, 1.0, constant);
}

ConstraintPtr LayoutAnchor::greaterThanOrEqualTo(const LayoutAnchor& other, double constant) const
{
    return Constraint::make({view, attribute, guide}, Relation::greaterThanOrEqual,
        {other.view, other.attribute, other.guide}, 1.0, constant);
}

ConstraintPtr LayoutAnchor::equalTo(double constant) const
{
    return Constraint::make({view, attribute, guide}, Relation::equal, {}, 1.0, constant);
}

ConstraintPtr LayoutAnchor::lessThanOrEqualTo(double constant) const
{
    return Constraint::make({view, attribute, guide}, Relation::lessThanOrEqual, {}, 1.0, constant);
}

ConstraintPtr LayoutAnchor::greaterThanOrEqualTo(double constant) const
{
    return Constraint::make({view, attribute, guide}, Relation::greaterThanOrEqual, {}, 1.0, constant);
}

ConstraintList pinEdges(QWidget* view, QWidget* to, const QMarginsF& insets)
{
    return {
        anchor(view, Attribute::top).equalTo(anchor(to, Attribute::top), insets.top()),
        anchor(view, Attribute::bottom).equalTo(anchor(to, Attribute::bottom), -insets.bottom()),
        anchor(view, Attribute::leading).equalTo(anchor(to, Attribute::leading), insets.left()),
        anchor(view, Attribute::trailing).equalTo(anchor(to, Attribute::trailing), -insets.right()),
    };
}

ConstraintList constraintsHeldBy(const QWidget* view)
{
    detail::pruneDeadConstraints();
    ConstraintList out;
    for (const auto& c : detail::activeConstraints())
        if (c->holder() == view)
            out.push_back(c);
    return out;
}

ConstraintList constraintsAffecting(const QWidget* view)
{
    detail::pruneDeadConstraints();
    ConstraintList out;
    for (const auto& c : detail::activeConstraints())
        if (c->first().view == view || c->second().view == view)
            out.push_back(c);
    return out;
}

void setTranslatesAutoresizingMask(QWidget* view, bool translates)
{
    ViewState::of(view).translatesAutoresizingMask = translates;
    setNeedsLayout(view);
}

bool translatesAutoresizingMask(const QWidget* view)
{
    const ViewState* state = ViewState::find(view);
    return state && state->translatesAutoresizingMask ? *state->translatesAutoresizingMask : true;
}

} // namespace molvan::ui
