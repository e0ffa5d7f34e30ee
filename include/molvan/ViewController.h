#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace molvan::ui {

// A controller that owns one root view (a QWidget, made on first access), presents other controllers
// over itself and hosts child controllers. Controllers are shared objects: hold them in shared_ptr. A
// host needs one thing of it: adopt() its window, and hand that to its Config as the sheet's presenter.
//
//   config->setPresentingViewController(molvan::ui::ViewController::adopt(&mainWindow));
//
// Presentation is over the full window: the presented controller's view becomes a frameless overlay
// child of the presenter's top-level widget, filling it and following its size, raised above the rest.
// An animated presentation cross-dissolves its alpha 0 → 1 over `transitionDuration` on the installed
// scheduler; the completion runs after the fade (at once, synchronously, when not animated).
//
// Rules (decided here, so every caller can rely on them):
// - present() refuses, logs a warning and returns false when this controller already presents one (ask
//   topMostPresented() and present over that instead), when the other is already presented or embedded,
//   or when it is this controller. A refused completion is not called; the return value says so.
// - dismiss() on a controller that presents another dismisses that one, with everything it presents in
//   turn; on a controller that presents nothing it asks its presenter to dismiss it; on a controller that
//   is neither, it does nothing and runs the completion at once. A dismissal reaching a presented
//   controller that presents nothing itself goes through that controller's own dismiss(), so an override
//   (a closing animation) runs whichever side asked. A second dismiss() during a running dismissal adds its
//   completion to that dismissal. Completions always run once.
// - Appearance callbacks (viewWillAppear/viewDidAppear/viewWillDisappear/viewDidDisappear) are sent by
//   this layer: to presented controllers around their transition, to embedded children when they are
//   moved into or out of a parent that is on screen, and on to each child of a controller that appears.
//
//   auto sheet = std::make_shared<MySheet>();
//   if (!host->topMostPresented()->present(sheet, true, [] { next(); })) { ... }
//   host->embed(child);             // addChild, fill the view, add the view, didMove, appearance
//   sheet->dismiss(true, [] { done(); });
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    enum class TransitionStyle { crossDissolve, none };

    // In seconds.
    static constexpr std::chrono::duration<double> transitionDuration{0.3};

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // A controller over a widget the host already has (its main window, say). The widget is not owned.
    // Adopting a widget that a live controller already adopted gives that controller. Main thread only.
    [[nodiscard]] static std::shared_ptr<ViewController> adopt(QWidget* existingView);

    // The root view; the first access calls loadView() then viewDidLoad().
    QWidget* view();
    [[nodiscard]] bool isViewLoaded() const;

    // Object name given to the root view when loadView() makes it (tests find views by it).
    void setViewObjectName(const QString& name);

    // ---- presentation
    [[nodiscard]] bool present(const std::shared_ptr<ViewController>& controller, bool animated,
        std::function<void()> completion = {});
    virtual void dismiss(bool animated, std::function<void()> completion = {});

    [[nodiscard]] std::shared_ptr<ViewController> presentedViewController() const;
    [[nodiscard]] std::shared_ptr<ViewController> presentingViewController() const;
    // True from the start of this controller's presentation until its viewDidAppear.
    [[nodiscard]] bool isBeingPresented() const;
    [[nodiscard]] bool isBeingDismissed() const;
    // This controller, or the last of the chain of presented controllers above it.
    [[nodiscard]] std::shared_ptr<ViewController> topMostPresented();

    void setModalTransitionStyle(TransitionStyle style);
    [[nodiscard]] TransitionStyle modalTransitionStyle() const;

    // ---- containment, the platform's primitives (addChild sends willMove(parent); removeFromParent
    // sends didMove(nullptr); the caller sends the other two)...
    void addChild(const std::shared_ptr<ViewController>& child);
    void removeFromParent();
    [[nodiscard]] std::shared_ptr<ViewController> parent() const;
    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& children() const;
    // ...and the whole sequence in one call: addChild, the child's view fills `host` (default: our
    // view) and follows its size, is added on top of its subviews, didMove(this).
    void embed(const std::shared_ptr<ViewController>& child, QWidget* host = nullptr);
    // willMove(nullptr), the view leaves its superview, removeFromParent.
    void unembed();

    // Overrides call the base (it forwards the callbacks to embedded children) and may rely on it.
    virtual void willMove(ViewController* parent);
    virtual void didMove(ViewController* parent);

    // True between viewDidAppear and the next viewWillDisappear.
    [[nodiscard]] bool isAppeared() const;

protected:
    // Makes the root view; the default is a plain widget. Overrides create the view (no parent).
    virtual QWidget* loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // The platform's dismissal of `presented` (this controller's presented one), without asking the
    // presented controller first. Overrides of dismiss() end up here.
    void performDismissal(bool animated, std::function<void()> completion);

private:
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    void finishPresentation();
    void removePresentedOverlay();

    // Behind the class, so the controllers' bookkeeping can change without touching a host's build.
    struct Fields;
    std::unique_ptr<Fields> m_fields;
};

} // namespace molvan::ui
