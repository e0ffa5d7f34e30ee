#include "molvan/ViewController.h"

#include "platform/dispatch/Scheduler.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcViewController, "molvan.ui.viewcontroller")

namespace molvan::ui {

struct ViewController::Fields {
    QPointer<QWidget> view;
    bool ownsView = true;
    QString viewObjectName;
    TransitionStyle transitionStyle = TransitionStyle::crossDissolve;
    std::shared_ptr<ViewController> presented;
    std::weak_ptr<ViewController> presenting;
    bool beingPresented = false;
    bool beingDismissed = false;
    std::shared_ptr<Animation> transition;
    std::function<void()> presentCompletion;
    std::vector<std::function<void()>> dismissCompletions;
    std::weak_ptr<ViewController> parent;
    std::vector<std::shared_ptr<ViewController>> children;
    Appearance appearance = Appearance::disappeared;
    bool appearanceAnimated = false;
};

ViewController::ViewController()
    : m_fields(std::make_unique<Fields>())
{
}

bool ViewController::isViewLoaded() const { return !m_fields->view.isNull(); }
void ViewController::setViewObjectName(const QString& name) { m_fields->viewObjectName = name; }
std::shared_ptr<ViewController> ViewController::presentedViewController() const { return m_fields->presented; }
std::shared_ptr<ViewController> ViewController::presentingViewController() const { return m_fields->presenting.lock(); }
bool ViewController::isBeingPresented() const { return m_fields->beingPresented; }
bool ViewController::isBeingDismissed() const { return m_fields->beingDismissed; }
void ViewController::setModalTransitionStyle(TransitionStyle style) { m_fields->transitionStyle = style; }
ViewController::TransitionStyle ViewController::modalTransitionStyle() const { return m_fields->transitionStyle; }
std::shared_ptr<ViewController> ViewController::parent() const { return m_fields->parent.lock(); }
const std::vector<std::shared_ptr<ViewController>>& ViewController::children() const { return m_fields->children; }
bool ViewController::isAppeared() const { return m_fields->appearance == Appearance::appeared; }

ViewController::~ViewController()
{
    if (m_fields->transition)
        m_fields->transition->stop();
    for (auto& child : m_fields->children)
        child->m_fields->parent.reset();
    if (m_fields->presented)
        m_fields->presented->m_fields->presenting.reset();
    if (m_fields->ownsView && m_fields->view) {
        detachSharedSubviews(m_fields->view);
        delete m_fields->view.data();
    }
}

std::shared_ptr<ViewController> ViewController::adopt(QWidget* existingView)
{
    // One controller per adopted widget while someone holds it: what it presents (a sheet still on its
    // way out, say) is then found again by whoever adopts the same window next.
    static std::vector<std::weak_ptr<ViewController>> adopted;
    std::erase_if(adopted, [](const std::weak_ptr<ViewController>& weak) {
        auto c = weak.lock();
        return !c || !c->m_fields->view;
    });
    if (existingView) {
        for (const auto& weak : adopted)
            if (auto c = weak.lock(); c && c->m_fields->view == existingView)
                return c;
    }
    auto controller = std::make_shared<ViewController>();
    controller->m_fields->view = existingView;
    controller->m_fields->ownsView = false;
    if (existingView && existingView->isVisible())
        controller->m_fields->appearance = Appearance::appeared;
    if (existingView)
        adopted.push_back(controller);
    return controller;
}

QWidget* ViewController::view()
{
    if (!m_fields->view) {
        m_fields->view = loadView();
        if (!m_fields->view)
            m_fields->view = new QWidget;
        if (!m_fields->viewObjectName.isEmpty() && m_fields->view->objectName().isEmpty())
            m_fields->view->setObjectName(m_fields->viewObjectName);
        viewDidLoad();
    }
    return m_fields->view;
}

QWidget* ViewController::loadView()
{
    return new QWidget;
}

std::shared_ptr<ViewController> ViewController::topMostPresented()
{
    auto top = shared_from_this();
    while (top->m_fields->presented)
        top = top->m_fields->presented;
    return top;
}

// ---- presentation

bool ViewController::present(
    const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller.get() == this) {
        qCWarning(lcViewController) << "present: refused, nothing to present or presenting itself";
        return false;
    }
    if (m_fields->presented) {
        qCWarning(lcViewController) << "present: refused, this controller already presents another;"
                                       " present over topMostPresented()";
        return false;
    }
    if (controller->m_fields->presenting.lock() || controller->parent()) {
        qCWarning(lcViewController) << "present: refused, the controller is already presented or embedded";
        return false;
    }

    m_fields->presented = controller;
    controller->m_fields->presenting = weak_from_this();
    controller->m_fields->beingPresented = true;
    controller->m_fields->presentCompletion = std::move(completion);

    QWidget* window = view()->window();
    QWidget* overlay = controller->view();
    overlay->setWindowFlags(Qt::Widget);
    setFrame(overlay, QRectF(window->rect()));
    setAutoresizing(overlay, Autoresize::flexibleSize);
    addSubview(window, overlay);

    const bool fade = animated && controller->m_fields->transitionStyle == TransitionStyle::crossDissolve;
    if (fade)
        setAlpha(overlay, 0.0);
    controller->beginAppearance(true, animated);
    if (!fade) {
        controller->finishPresentation();
        return true;
    }
    std::weak_ptr<ViewController> weak = controller;
    controller->m_fields->transition = Animation::run(
        transitionDuration, Curve::easeInOut,
        [weak](double p) {
            if (auto c = weak.lock(); c && c->m_fields->view)
                setAlpha(c->m_fields->view, p);
        },
        [weak](bool) {
            if (auto c = weak.lock())
                c->finishPresentation();
        });
    return true;
}

void ViewController::finishPresentation()
{
    m_fields->transition.reset();
    if (m_fields->view)
        setAlpha(m_fields->view, 1.0);
    endAppearance();
    m_fields->beingPresented = false;
    auto completion = std::move(m_fields->presentCompletion);
    m_fields->presentCompletion = nullptr;
    if (completion)
        completion();
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (m_fields->presented) {
        auto presented = m_fields->presented;
        // Give the presented controller its own say (its override may animate first), unless it is
        // itself covered by another, in which case the whole stack goes at once.
        if (!presented->m_fields->presented && !presented->m_fields->beingDismissed) {
            presented->dismiss(animated, std::move(completion));
            return;
        }
        performDismissal(animated, std::move(completion));
        return;
    }
    if (auto presenter = m_fields->presenting.lock()) {
        presenter->performDismissal(animated, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

void ViewController::performDismissal(bool animated, std::function<void()> completion)
{
    auto target = m_fields->presented;
    if (!target) {
        if (completion)
            completion();
        return;
    }
    if (target->m_fields->beingDismissed) {
        if (completion)
            target->m_fields->dismissCompletions.push_back(std::move(completion));
        return;
    }
    // A presentation still fading in ends now, its completion included, before the way out starts.
    if (target->m_fields->transition)
        target->m_fields->transition->finishNow();
    if (m_fields->presented != target) { // the presentation's completion changed things; start over
        performDismissal(animated, std::move(completion));
        return;
    }
    if (target->m_fields->presented)
        target->performDismissal(false, {});

    target->m_fields->beingDismissed = true;
    if (completion)
        target->m_fields->dismissCompletions.push_back(std::move(completion));
    target->beginAppearance(false, animated);

    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    std::weak_ptr<ViewController> weakTarget = target;
    auto finish = [weakSelf, weakTarget] {
        auto dismissed = weakTarget.lock();
        if (!dismissed)
            return;
        dismissed->m_fields->transition.reset();
        dismissed->removePresentedOverlay();
        dismissed->endAppearance();
        dismissed->m_fields->beingDismissed = false;
        dismissed->m_fields->presenting.reset();
        if (auto self = weakSelf.lock(); self && self->m_fields->presented == dismissed)
            self->m_fields->presented.reset();
        auto completions = std::move(dismissed->m_fields->dismissCompletions);
        dismissed->m_fields->dismissCompletions.clear();
        for (auto& c : completions)
            c();
    };
    const bool fade = animated && target->m_fields->transitionStyle == TransitionStyle::crossDissolve;
    if (!fade) {
        finish();
        return;
    }
    const double from = target->m_fields->view ? alpha(target->m_fields->view) : 1.0;
    target->m_fields->transition = Animation::run(
        transitionDuration, Curve::easeInOut,
        [weakTarget, from](double p) {
            if (auto t = weakTarget.lock(); t && t->m_fields->view)
                setAlpha(t->m_fields->view, from * (1.0 - p));
        },
        [finish](bool) { finish(); });
}

void ViewController::removePresentedOverlay()
{
    if (!m_fields->view)
        return;
    setAutoresizing(m_fields->view, Autoresize::none);
    removeFromSuperview(m_fields->view);
    setAlpha(m_fields->view, 1.0);
}

// ---- containment

void ViewController::addChild(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this)
        return;
    if (child->parent().get() == this)
        return;
    if (child->parent())
        child->removeFromParent();
    child->willMove(this);
    m_fields->children.push_back(child);
    child->m_fields->parent = weak_from_this();
}

void ViewController::removeFromParent()
{
    auto parent = m_fields->parent.lock();
    if (!parent)
        return;
    auto keep = shared_from_this();
    auto& siblings = parent->m_fields->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    m_fields->parent.reset();
    didMove(nullptr);
}

void ViewController::embed(const std::shared_ptr<ViewController>& child, QWidget* host)
{
    if (!child || child.get() == this)
        return;
    addChild(child);
    QWidget* into = host ? host : view();
    QWidget* childView = child->view();
    setFrame(childView, QRectF(QPointF(0, 0), QSizeF(into->size())));
    setAutoresizing(childView, Autoresize::flexibleSize);
    addSubview(into, childView);
    child->didMove(this);
}

void ViewController::unembed()
{
    if (!parent())
        return;
    auto keep = shared_from_this();
    willMove(nullptr);
    if (m_fields->view) {
        setAutoresizing(m_fields->view, Autoresize::none);
        removeFromSuperview(m_fields->view);
    }
    removeFromParent();
}

void ViewController::willMove(ViewController* parent)
{
    if (!parent && (m_fields->appearance == Appearance::appeared || m_fields->appearance == Appearance::appearing))
        beginAppearance(false, false);
}

void ViewController::didMove(ViewController* parent)
{
    if (!parent) {
        if (m_fields->appearance == Appearance::disappearing)
            endAppearance();
        return;
    }
    // The platform sends appearance to a child whose view joins a parent that is on screen.
    if (m_fields->view && m_fields->view->isVisible() && m_fields->appearance == Appearance::disappeared) {
        beginAppearance(true, false);
        endAppearance();
    }
}

void ViewController::beginAppearance(bool appearing, bool animated)
{
    if (appearing) {
        if (m_fields->appearance == Appearance::appeared || m_fields->appearance == Appearance::appearing)
            return;
        m_fields->appearance = Appearance::appearing;
        m_fields->appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_fields->appearance == Appearance::disappeared || m_fields->appearance == Appearance::disappearing)
            return;
        m_fields->appearance = Appearance::disappearing;
        m_fields->appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    const auto children = m_fields->children; // a callback may change the list
    for (const auto& child : children) {
        if (child->m_fields->view && m_fields->view && m_fields->view->isAncestorOf(child->m_fields->view))
            child->beginAppearance(appearing, animated);
    }
}

void ViewController::endAppearance()
{
    const bool animated = m_fields->appearanceAnimated;
    if (m_fields->appearance == Appearance::appearing) {
        m_fields->appearance = Appearance::appeared;
        viewDidAppear(animated);
    } else if (m_fields->appearance == Appearance::disappearing) {
        m_fields->appearance = Appearance::disappeared;
        viewDidDisappear(animated);
    } else {
        return;
    }
    const auto children = m_fields->children;
    for (const auto& child : children)
        child->endAppearance();
}

} // namespace molvan::ui
