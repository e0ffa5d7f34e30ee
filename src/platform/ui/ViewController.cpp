#include "platform/ui/ViewController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcViewController, "molvan.ui.viewcontroller")

namespace molvan::ui {

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    if (m_transition)
        m_transition->stop();
    for (auto& child : m_children)
        child->m_parent.reset();
    if (m_presented)
        m_presented->m_presenting.reset();
    if (m_ownsView && m_view) {
        detachSharedSubviews(m_view);
        delete m_view.data();
    }
}

std::shared_ptr<ViewController> ViewController::adopt(QWidget* existingView)
{
    // One controller per adopted widget while someone holds it: what it presents (a sheet still on its
    // way out, say) is then found again by whoever adopts the same window next.
    static std::vector<std::weak_ptr<ViewController>> adopted;
    std::erase_if(adopted, [](const std::weak_ptr<ViewController>& weak) {
        auto c = weak.lock();
        return !c || !c->m_view;
    });
    if (existingView) {
        for (const auto& weak : adopted)
            if (auto c = weak.lock(); c && c->m_view == existingView)
                return c;
    }
    auto controller = std::make_shared<ViewController>();
    controller->m_view = existingView;
    controller->m_ownsView = false;
    if (existingView && existingView->isVisible())
        controller->m_appearance = Appearance::appeared;
    if (existingView)
        adopted.push_back(controller);
    return controller;
}

QWidget* ViewController::view()
{
    if (!m_view) {
        m_view = loadView();
        if (!m_view)
            m_view = new QWidget;
        if (!m_viewObjectName.isEmpty() && m_view->objectName().isEmpty())
            m_view->setObjectName(m_viewObjectName);
        viewDidLoad();
    }
    return m_view;
}

QWidget* ViewController::loadView()
{
    return new QWidget;
}

std::shared_ptr<ViewController> ViewController::topMostPresented()
{
    auto top = shared_from_this();
    while (top->m_presented)
        top = top->m_presented;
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
    if (m_presented) {
        qCWarning(lcViewController) << "present: refused, this controller already presents another;"
                                       " present over topMostPresented()";
        return false;
    }
    if (controller->m_presenting.lock() || controller->parent()) {
        qCWarning(lcViewController) << "present: refused, the controller is already presented or embedded";
        return false;
    }

    m_presented = controller;
    controller->m_presenting = weak_from_this();
    controller->m_beingPresented = true;
    controller->m_presentCompletion = std::move(completion);

    QWidget* window = view()->window();
    QWidget* overlay = controller->view();
    overlay->setWindowFlags(Qt::Widget);
    setFrame(overlay, QRectF(window->rect()));
    setAutoresizing(overlay, Autoresize::flexibleSize);
    addSubview(window, overlay);

    const bool fade = animated && controller->m_transitionStyle == TransitionStyle::crossDissolve;
    if (fade)
        setAlpha(overlay, 0.0);
    controller->beginAppearance(true, animated);
    if (!fade) {
        controller->finishPresentation();
        return true;
    }
    std::weak_ptr<ViewController> weak = controller;
    controller->m_transition = Animation::run(
        transitionDuration, Curve::easeInOut,
        [weak](double p) {
            if (auto c = weak.lock(); c && c->m_view)
                setAlpha(c->m_view, p);
        },
        [weak](bool) {
            if (auto c = weak.lock())
                c->finishPresentation();
        });
    return true;
}

void ViewController::finishPresentation()
{
    m_transition.reset();
    if (m_view)
        setAlpha(m_view, 1.0);
    endAppearance();
    m_beingPresented = false;
    auto completion = std::move(m_presentCompletion);
    m_presentCompletion = nullptr;
    if (completion)
        completion();
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (m_presented) {
        auto presented = m_presented;
        // Give the presented controller its own say (its override may animate first), unless it is
        // itself covered by another, in which case the whole stack goes at once.
        if (!presented->m_presented && !presented->m_beingDismissed) {
            presented->dismiss(animated, std::move(completion));
            return;
        }
        performDismissal(animated, std::move(completion));
        return;
    }
    if (auto presenter = m_presenting.lock()) {
        presenter->performDismissal(animated, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

void ViewController::performDismissal(bool animated, std::function<void()> completion)
{
    auto target = m_presented;
    if (!target) {
        if (completion)
            completion();
        return;
    }
    if (target->m_beingDismissed) {
        if (completion)
            target->m_dismissCompletions.push_back(std::move(completion));
        return;
    }
    // A presentation still fading in ends now, its completion included, before the way out starts.
    if (target->m_transition)
        target->m_transition->finishNow();
    if (m_presented != target) { // the presentation's completion changed things; start over
        performDismissal(animated, std::move(completion));
        return;
    }
    if (target->m_presented)
        target->performDismissal(false, {});

    target->m_beingDismissed = true;
    if (completion)
        target->m_dismissCompletions.push_back(std::move(completion));
    target->beginAppearance(false, animated);

    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    std::weak_ptr<ViewController> weakTarget = target;
    auto finish = [weakSelf, weakTarget] {
        auto dismissed = weakTarget.lock();
        if (!dismissed)
            return;
        dismissed->m_transition.reset();
        dismissed->removePresentedOverlay();
        dismissed->endAppearance();
        dismissed->m_beingDismissed = false;
        dismissed->m_presenting.reset();
        if (auto self = weakSelf.lock(); self && self->m_presented == dismissed)
            self->m_presented.reset();
        auto completions = std::move(dismissed->m_dismissCompletions);
        dismissed->m_dismissCompletions.clear();
        for (auto& c : completions)
            c();
    };
    const bool fade = animated && target->m_transitionStyle == TransitionStyle::crossDissolve;
    if (!fade) {
        finish();
        return;
    }
    const double from = target->m_view ? alpha(target->m_view) : 1.0;
    target->m_transition = Animation::run(
        transitionDuration, Curve::easeInOut,
        [weakTarget, from](double p) {
            if (auto t = weakTarget.lock(); t && t->m_view)
                setAlpha(t->m_view, from * (1.0 - p));
        },
        [finish](bool) { finish(); });
}

void ViewController::removePresentedOverlay()
{
    if (!m_view)
        return;
    setAutoresizing(m_view, Autoresize::none);
    removeFromSuperview(m_view);
    setAlpha(m_view, 1.0);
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
    m_children.push_back(child);
    child->m_parent = weak_from_this();
}

void ViewController::removeFromParent()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    auto keep = shared_from_this();
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    m_parent.reset();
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
    if (m_view) {
        setAutoresizing(m_view, Autoresize::none);
        removeFromSuperview(m_view);
    }
    removeFromParent();
}

void ViewController::willMove(ViewController* parent)
{
    if (!parent && (m_appearance == Appearance::appeared || m_appearance == Appearance::appearing))
        beginAppearance(false, false);
}

void ViewController::didMove(ViewController* parent)
{
    if (!parent) {
        if (m_appearance == Appearance::disappearing)
            endAppearance();
        return;
    }
    // The platform sends appearance to a child whose view joins a parent that is on screen.
    if (m_view && m_view->isVisible() && m_appearance == Appearance::disappeared) {
        beginAppearance(true, false);
        endAppearance();
    }
}

void ViewController::beginAppearance(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == Appearance::appeared || m_appearance == Appearance::appearing)
            return;
        m_appearance = Appearance::appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::disappeared || m_appearance == Appearance::disappearing)
            return;
        m_appearance = Appearance::disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    const auto children = m_children; // a callback may change the list
    for (const auto& child : children) {
        if (child->m_view && m_view && m_view->isAncestorOf(child->m_view))
            child->beginAppearance(appearing, animated);
    }
}

void ViewController::endAppearance()
{
    const bool animated = m_appearanceAnimated;
    if (m_appearance == Appearance::appearing) {
        m_appearance = Appearance::appeared;
        viewDidAppear(animated);
    } else if (m_appearance == Appearance::disappearing) {
        m_appearance = Appearance::disappeared;
        viewDidDisappear(animated);
    } else {
        return;
    }
    const auto children = m_children;
    for (const auto& child : children)
        child->endAppearance();
}

} // namespace molvan::ui
