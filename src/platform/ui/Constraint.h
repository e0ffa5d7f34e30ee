#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace molvan::ui {

// Layout constraints as records: first.attribute (relation) multiplier × second.attribute + constant.
// Constraints are activated and deactivated, and their constants changed, at any time (the sheet
// animates constants and swaps active sets); a small resolver (Layout.h) turns the active ones into
// frames in fractional points.
//
//   using A = ui::Attribute;
//   auto height = ui::anchor(panel, A::height).equalTo(300);
//   ui::Constraint::activate({
//       ui::anchor(panel, A::left).equalTo(ui::anchor(root, A::left)),
//       ui::anchor(panel, A::width).equalTo(ui::anchor(root, A::width)),
//       ui::anchor(panel, A::bottom).equalTo(ui::anchor(root, A::bottom)),
//       height,
//   });
//   height->setConstant(420); // the next layout pass (or ui::layoutIfNeeded) moves the panel
enum class Attribute { left, right, top, bottom, leading, trailing, width, height, centerX, centerY, none };
enum class Relation { equal, lessThanOrEqual, greaterThanOrEqual };
// A view's layout guides: its edges, its safe area (the screen's safe-area insets where the view
// reaches into them) or its layout margins (8 points on each side).
enum class Guide { view, safeArea, layoutMargins };

class Constraint;
using ConstraintPtr = std::shared_ptr<Constraint>;
using ConstraintList = std::vector<ConstraintPtr>;

class Constraint final : public std::enable_shared_from_this<Constraint> {
public:
    struct Item {
        QPointer<QWidget> view;
        Attribute attribute = Attribute::none;
        Guide guide = Guide::view;
    };

    [[nodiscard]] static ConstraintPtr make(Item first, Relation relation, Item second, double multiplier = 1.0,
        double constant = 0.0);

    static void activate(const ConstraintList& constraints);
    static void deactivate(const ConstraintList& constraints);

    [[nodiscard]] const Item& first() const { return m_first; }
    [[nodiscard]] const Item& second() const { return m_second; }
    [[nodiscard]] Relation relation() const { return m_relation; }
    [[nodiscard]] double multiplier() const { return m_multiplier; }

    [[nodiscard]] double constant() const { return m_constant; }
    // Inside an animation block the change is recorded and then animated (Animator.h).
    void setConstant(double constant);

    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);

    void setIdentifier(const QString& id) { m_identifier = id; }
    [[nodiscard]] const QString& identifier() const { return m_identifier; }

    // The view that holds the constraint while it is active: the nearest common ancestor of the two
    // items, or the first item itself when there is no second.
    [[nodiscard]] QWidget* holder() const;

    Constraint(Item first, Relation relation, Item second, double multiplier, double constant);

private:
    Item m_first;
    Relation m_relation;
    Item m_second;
    double m_multiplier;
    double m_constant;
    bool m_active = false;
    QString m_identifier;
};

// An anchor of a view (or of one of its guides), from which constraints are made.
struct LayoutAnchor {
    QWidget* view = nullptr;
    Attribute attribute = Attribute::none;
    Guide guide = Guide::view;

    [[nodiscard]] ConstraintPtr equalTo(const LayoutAnchor& other, double constant = 0.0) const;
    [[nodiscard]] ConstraintPtr equalTo(const LayoutAnchor& other, double multiplier, double constant) const;
    [[nodiscard]] ConstraintPtr lessThanOrEqualTo(const LayoutAnchor& other, double constant = 0.0) const;
    [[nodiscard]] ConstraintPtr greaterThanOrEqualTo(const LayoutAnchor& other, double constant = 0.0) const;
    // Size anchors against a constant.
    [[nodiscard]] ConstraintPtr equalTo(double constant) const;
    [[nodiscard]] ConstraintPtr lessThanOrEqualTo(double constant) const;
    [[nodiscard]] ConstraintPtr greaterThanOrEqualTo(double constant) const;
};

[[nodiscard]] inline LayoutAnchor anchor(QWidget* view, Attribute attribute) { return {view, attribute, Guide::view}; }
[[nodiscard]] inline LayoutAnchor safeAreaAnchor(QWidget* view, Attribute attribute) { return {view, attribute, Guide::safeArea}; }
[[nodiscard]] inline LayoutAnchor marginsAnchor(QWidget* view, Attribute attribute) { return {view, attribute, Guide::layoutMargins}; }

// Pins the four edges of `view` to those of `to` (inset by `insets`), as a list not yet activated.
[[nodiscard]] ConstraintList pinEdges(QWidget* view, QWidget* to, const QMarginsF& insets = {});

// The active constraints the view holds (see Constraint::holder), in activation order.
[[nodiscard]] ConstraintList constraintsHeldBy(const QWidget* view);
// Every active constraint in which the view is one of the items.
[[nodiscard]] ConstraintList constraintsAffecting(const QWidget* view);

// Whether the view's frame stays as set by hand (true, the default) or comes from constraints.
void setTranslatesAutoresizingMask(QWidget* view, bool translates);
[[nodiscard]] bool translatesAutoresizingMask(const QWidget* view);

} // namespace molvan::ui
