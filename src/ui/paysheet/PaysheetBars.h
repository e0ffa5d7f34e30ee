#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

namespace molvan {

// The sheet's header bar: a content view whose subviews are the current page's header views. Its
// height follows the page's header layout; in every phase of a height change it fades each of its
// content views by its visibility, and in the second and third it follows its height.
class PaysheetHeaderView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(PaysheetHeaderView)

    PaysheetHeaderView();
    ~PaysheetHeaderView() override;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }
    [[nodiscard]] const ui::ConstraintPtr& heightConstraint();

    void willChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void changingHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void didChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;

    // Whether a point (bar coordinates) belongs to the bar: inside it, or inside the last profile bubble
    // among its subviews, also where the bubble reaches out of the bar.
    [[nodiscard]] bool pointInside(const QPointF& point) const;

protected:
    bool event(QEvent* event) override;

private:
    void phase(int which, HeightChange change, bool pageChange, double duration, const AnimationAdder& animation);
    ui::ConstraintPtr m_heightConstraint;
};

// The sheet's footer bar: its height is the page's footer height plus three grid units; it follows its
// height in the second and third phases and leaves its views' alpha alone.
class PaysheetFooterView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(PaysheetFooterView)

    PaysheetFooterView();
    ~PaysheetFooterView() override;

    QWidget* contentView() override { return this; }
    double desiredHeight() override { return footerHeight(); }
    [[nodiscard]] double footerHeight();
    [[nodiscard]] const ui::ConstraintPtr& heightConstraint();

    void changingHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void didChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;

protected:
    bool event(QEvent* event) override;

private:
    ui::ConstraintPtr m_heightConstraint;
};

// A bar's height for the current page (never creating the registry): the page's layout over the bar's
// content-view subviews, shown or hidden alike; the header starts from observedCornerRadius or half the
// corner radius, the footer from 0.
[[nodiscard]] double desiredHeaderFooterHeight(FixedLocation location, QWidget* bar);

} // namespace molvan
