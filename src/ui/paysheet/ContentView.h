#pragma once

#include "platform/ui/Animator.h"
#include "platform/ui/Constraint.h"
#include "ui/foundation/StaticIdentifiable.h"
#include "ui/paysheet/PaysheetTypes.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace molvan {

class ContentPage;

// Anything shown on the sheet: in a page's header bar, its scrolling container or its footer bar. A
// content view says how tall it wants to be, whether it is shown, which widget goes on screen, how that
// widget is constrained in its host, whether it is an inset row, whether it fades at page changes, and
// it gets three hooks into the sheet's animated height changes. Only desiredHeight() has no default.
//
// Conformers are widgets (class MyView : public QWidget, public ContentView) made with
// ui::makeShared<MyView>() and held in shared_ptr, or view controllers whose root view is shown.
//
//   class Spacer final : public QWidget, public ContentView {
//   public:
//       MOLVAN_STATIC_IDENTIFIABLE(Spacer)
//       QWidget* contentView() override { return this; }
//       double desiredHeight() override { return 24; }
//   };
class ContentView : public StaticIdentifiable {
public:
    // Adds a block to the animations of the phase's animator.
    using AnimationAdder = std::function<void(std::function<void()>)>;
    // Adds a block to the completions of the phase's animator.
    using CompletionAdder = std::function<void(std::function<void(ui::AnimatingPosition)>)>;
    using HeightHook = std::function<void(HeightChange, bool pageChange, double duration)>;

    // The widget's description text (ui::describe), taken when read: unique among live views, and it
    // changes when the frame does.
    [[nodiscard]] virtual QString id();
    [[nodiscard]] virtual double desiredHeight() = 0;
    // Not hidden (the widget's own flag).
    [[nodiscard]] virtual bool isVisible();
    [[nodiscard]] virtual QWidget* contentView() = 0;
    // The constraints that place contentView() in `host` for `page`; empty keeps its frame as set.
    [[nodiscard]] virtual ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page);
    [[nodiscard]] virtual bool isPaysheetRow() const { return false; }
    // The width the sheet gives this view in its container or bars: the screen's (the window the sheet
    // is laid over), less the side margins on both sides for an inset row. Known before the view is
    // placed, so a height asked for a page about to be shown is measured at the width its texts will get.
    [[nodiscard]] double rowWidth() const;
    [[nodiscard]] virtual bool fadeOnPageChange() const { return true; }

    [[nodiscard]] virtual HeightHook willChangeHeightAnimation() const { return {}; }
    [[nodiscard]] virtual HeightHook changingHeightAnimation() const { return {}; }
    [[nodiscard]] virtual HeightHook didChangeHeightAnimation() const { return {}; }

    virtual void willChangeHeight(HeightChange, bool /*pageChange*/, double /*duration*/, const AnimationAdder&,
        const CompletionAdder&)
    {
    }
    virtual void changingHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) {}
    virtual void didChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) {}

    // The buyer is back on the page shown without a page change (a question answered "Cancel", a web
    // page closed): a view that acts once per page (the call-to-action button) may act again.
    virtual void buyerReturned() {}

    // The content view shown as `widget`, if any: the widget itself when it is one, or the controller
    // whose root view it is (see registerContentWidget).
    [[nodiscard]] static ContentView* from(QWidget* widget);
    // Records that `widget` is the contentView() of `view` (for conformers that are not the widget).
    static void registerContentWidget(QWidget* widget, ContentView* view);
};

using ContentViewPtr = std::shared_ptr<ContentView>;
using ContentViews = std::vector<ContentViewPtr>;

// The sheet's installation contract: add contentView() to `host`, deactivate the constraints it holds,
// activate contentConstraints(host, page) (turning off its autoresizing translation when there are
// any), then lay it out.
void installContentView(ContentView& view, QWidget* host, const ContentPage& page);
// installContentView without the layout, for a caller that installs several views and lays them out
// once after the last (each pass resolves every space of the window, and the views before the last
// would be placed only to be placed again).
void attachContentView(ContentView& view, QWidget* host, const ContentPage& page);

// For every content view among `root`'s descendants (in recursiveSubviews order) that has a parent,
// the constraints it gives for that parent and `page`, joined. Activates nothing.
[[nodiscard]] ui::ConstraintList recursiveConstraints(QWidget* root, const ContentPage& page);

// The first sibling of `view` whose staticId is `id`, other than itself.
[[nodiscard]] ContentView* findRelativeView(QWidget* view, const QString& id);

} // namespace molvan
