#include "ui/paysheet/PaysheetViewController.h"

#include "analytics/TrackApp.h"
#include "events/Events.h"
#include "lifecycle/State.h"
#include "lifecycle/Transition.h"
#include "platform/notifications/AppNotifications.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "ui/foundation/BrandedBackgroundView.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ViewUtilities.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetBars.h"
#include "ui/paysheet/PaysheetContainerView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>

#include <cmath>

namespace molvan {

using A = ui::Attribute;

namespace {

// The sheet's root: paints the scrim colour, and lets go of shared views before it is deleted.
class PaysheetRootView final : public QWidget {
public:
    PaysheetRootView()
    {
        setObjectName("PaysheetRootView");
        ui::setTypeName(this, QStringLiteral("PaysheetRootView"));
    }
    ~PaysheetRootView() override { ui::detachSharedSubviews(this); }
    void setColor(const QColor& c)
    {
        m_color = c;
        update();
    }
    [[nodiscard]] QColor color() const { return m_color; }
    void setPanel(PaysheetPanelView* panel) { m_panel = panel; }
    // Called after each change of size, once the sheet's constraints have followed it.
    std::function<void(const QSize& before, const QSize& now)> onResize;

protected:
    bool event(QEvent* event) override
    {
        // The window (or the host's view) the sheet is laid over is the screen its layout reads.
        if (event->type() == QEvent::ParentChange && parentWidget())
            ui::Screen::setHostView(parentWidget());
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize && event->oldSize().isValid())
            onResize(event->oldSize(), event->size());
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (m_color.alpha() == 0)
            return;
        // The scrim is not blended where the panel, drawn over it, covers it with an opaque colour.
        QRegion region = event->region();
        if (m_panel && m_panel->parentWidget() == this && m_panel->isVisible() && !m_panel->graphicsEffect())
            region -= m_panel->opaqueArea().translated(m_panel->pos());
        QPainter p(this);
        p.setClipRegion(region);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color = Qt::transparent;
    QPointer<PaysheetPanelView> m_panel;
};

std::function<bool(const ui::ViewController&)>& activeQuery()
{
    static std::function<bool(const ui::ViewController&)> query = [](const ui::ViewController& sheet) {
        auto state = State::shared();
        return state && state->paysheetViewController().get() == &sheet;
    };
    return query;
}

double bottomSafeAreaInset()
{
    return ui::KeyWindow::window() ? ui::Screen::safeAreaInsets().bottom() : 0.0;
}

} // namespace

// ---- panel

PaysheetPanelView::PaysheetPanelView()
{
    setObjectName("checkoutBackground");
    ui::setTypeName(this, QStringLiteral("UIView"));
}

void PaysheetPanelView::setColor(const QColor& c)
{
    m_color = c;
    update();
}

void PaysheetPanelView::setCornerRadius(double r)
{
    m_radius = r;
    update();
}

QRect PaysheetPanelView::opaqueArea() const
{
    const double radius = std::min({m_radius, width() / 2.0, double(height())});
    const int band = int(std::ceil(radius));
    if (m_color.alpha() != 255 || band >= height())
        return {};
    return rect().adjusted(0, band, 0, 0);
}

void PaysheetPanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = rect();
    const double radius = std::min({m_radius, r.width() / 2, r.height()});
    // Only the two top corners are rounded. From the first whole pixel row below them the panel is a plain
    // rectangle on whole pixels, which a plain fill draws pixel for pixel as the smoothed outline would,
    // without tracing the outline down the panel's whole height on every frame that resizes it.
    // On a screen of a fractional scale (100 dpi is 1.04 device pixels a point) that row is no whole
    // device row: the plain fill starts at the first device row below it, and the smoothed outline covers
    // the row it ends in only in part. An opaque panel's outline therefore reaches one point into the
    // fill, which paints the same colour over it; on whole device rows the two meet edge to edge anyway.
    double bottom = r.bottom();
    double outlineBottom = bottom;
    if (const double band = std::ceil(radius); band < r.height()) {
        bottom = r.top() + band;
        p.fillRect(QRectF(r.left(), bottom, r.width(), r.bottom() - bottom), m_color);
        outlineBottom = m_color.alpha() == 255 ? std::min(r.bottom(), bottom + 1) : bottom;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(r.left(), outlineBottom);
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), outlineBottom);
    path.closeSubpath();
    p.fillPath(path, m_color);
}

// ---- sheet

std::shared_ptr<PaysheetViewController> PaysheetViewController::create()
{
    auto sheet = std::make_shared<PaysheetViewController>();
    // The merchant's branding goes in before the view first loads, so viewDidLoad finds it.
    if (const auto& branding = Paysheet::config().brandedBackgroundConfig)
        sheet->brandedBackgroundView = ui::makeShared<BrandedBackgroundView>(*branding);
    return sheet;
}

PaysheetViewController::PaysheetViewController()
    : m_panel(new PaysheetPanelView)
    , m_header(new PaysheetHeaderView)
    , m_footer(new PaysheetFooterView)
{
    m_panel->setCornerRadius(Paysheet::config().cornerRadius);
    ui::setTranslatesAutoresizingMask(m_panel, false);
    setModalTransitionStyle(TransitionStyle::crossDissolve);
    setViewObjectName(QStringLiteral("PaysheetViewController"));
    m_resignObserver = platform::AppNotifications::addObserver(resignNotification, [this] {
        // Recorded only, and once: by the session's sheet (an earlier sheet not yet gone stays silent). The
        // sheet, the session and its timer go on.
        if (isActiveSheet())
            TrackApp::appBackgrounded(CodeLocation::here("willResignToBackground(_:)"));
        if (onResignToBackground)
            onResignToBackground();
    });
}

PaysheetViewController::~PaysheetViewController()
{
    platform::AppNotifications::removeObserver(m_resignObserver);
    if (!isViewLoaded()) {
        // Never placed in a view: still ours.
        delete m_panel.data();
        delete m_header.data();
        delete m_footer.data();
    }
}

void PaysheetViewController::setActiveSheetQuery(std::function<bool(const ui::ViewController&)> query)
{
    activeQuery() = query ? std::move(query) : [](const ui::ViewController& sheet) {
        auto state = State::shared();
        return state && state->paysheetViewController().get() == &sheet;
    };
}

bool PaysheetViewController::isActiveSheet() const
{
    return activeQuery()(*this);
}

PaysheetContainerView* PaysheetViewController::containerView()
{
    if (!m_container)
        m_container = new PaysheetContainerView;
    return m_container;
}

const std::shared_ptr<PaysheetViewModel>& PaysheetViewController::viewModel()
{
    if (!m_viewModel) {
        std::shared_ptr<PaysheetView> self(shared_from_this(), static_cast<PaysheetView*>(this));
        m_viewModel = PaysheetViewModel::create(self);
    }
    return m_viewModel;
}

std::vector<ContentView*> PaysheetViewController::sections()
{
    // A bar already gone with its view (the sheet is being torn down) is no section any more.
    std::vector<ContentView*> out;
    for (ContentView* section : {static_cast<ContentView*>(m_header.data()), static_cast<ContentView*>(containerView()),
             static_cast<ContentView*>(m_footer.data())})
        if (section)
            out.push_back(section);
    return out;
}

QWidget* PaysheetViewController::loadView()
{
    auto* root = new PaysheetRootView;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    root->onResize = [weak](const QSize& before, const QSize& now) {
        if (auto self = std::static_pointer_cast<PaysheetViewController>(weak.lock()))
            self->hostResized(before, now);
    };
    return root;
}

void PaysheetViewController::viewDidLoad()
{
    QWidget* root = view();
    ui::addTapGesture(root, {.action =
                                 [this](const ui::Tap&) {
                                     showCancelAlert();
                                     if (onBackgroundTap)
                                         onBackgroundTap();
                                 },
                                .shouldReceive = [this](QWidget* touched) { return isBackground(touched); }});

    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_router = WebExperienceRouter::create([weak](const WebRoute& route) {
        if (auto sheet = std::static_pointer_cast<PaysheetViewController>(weak.lock()))
            sheet->webFlowEnded(route);
    });
    m_router->setHandler(std::shared_ptr<WebExperienceHandler>(shared_from_this(), static_cast<WebExperienceHandler*>(this)));
    registerListeners();

    if (brandedBackgroundView) {
        ui::addSubview(root, brandedBackgroundView.get());
        brandedBackgroundView->lower();
        ui::setTranslatesAutoresizingMask(brandedBackgroundView.get(), false);
        ui::Constraint::activate(ui::pinEdges(brandedBackgroundView.get(), root));
    } else {
        static_cast<PaysheetRootView*>(root)->setColor(color(Paysheet::config().colorSheet, ColorType::translucent));
    }

    ui::addSubview(root, m_panel);
    static_cast<PaysheetRootView*>(root)->setPanel(m_panel);
    ui::addSubview(root, containerView());
    ui::addSubview(root, m_header);
    ui::addSubview(root, m_footer);

    m_heightConstraint = ui::anchor(m_panel, A::height).equalTo(desiredHeight());
    m_heightConstraint->setIdentifier("checkoutBackgroundHeight");
    m_bottomConstraint = ui::anchor(m_panel, A::bottom).equalTo(ui::anchor(root, A::bottom), 0);
    m_bottomConstraint->setIdentifier("checkoutBackgroundBottom");
    m_footerBottomConstraint = ui::anchor(m_footer, A::bottom).equalTo(ui::safeAreaAnchor(root, A::bottom));
    ui::Constraint::activate({
        ui::anchor(m_panel, A::left).equalTo(ui::anchor(root, A::left)),
        ui::anchor(m_panel, A::centerX).equalTo(ui::anchor(root, A::centerX)),
        m_heightConstraint,
        m_bottomConstraint,
        ui::anchor(m_container, A::left).equalTo(ui::anchor(root, A::left)),
        ui::anchor(m_container, A::centerX).equalTo(ui::anchor(root, A::centerX)),
        ui::anchor(m_container, A::bottom).equalTo(ui::anchor(m_footer, A::top)),
        ui::anchor(m_footer, A::left).equalTo(ui::anchor(root, A::left)),
        ui::anchor(m_footer, A::centerX).equalTo(ui::anchor(root, A::centerX)),
        m_footerBottomConstraint,
        ui::anchor(m_header, A::left).equalTo(ui::anchor(root, A::left)),
        ui::anchor(m_header, A::centerX).equalTo(ui::anchor(root, A::centerX)),
        ui::anchor(m_header, A::top).equalTo(ui::anchor(m_panel, A::top)),
        // The list's top follows the header (a constraint places its first item): written the other way
        // round it left the list without a top, no height and its rows unseen.
        ui::anchor(m_container, A::top).equalTo(ui::anchor(m_header, A::bottom)),
    });

    // Set once here; a later change of the interface style does not repaint the panel.
    m_panel->setColor(molvan::Appearance::current() == InterfaceStyle::dark ? darkPanelColor() : QColor(Qt::white));
}

void PaysheetViewController::viewWillAppear(bool)
{
    if (isBeingPresented())
        start();
}

void PaysheetViewController::viewDidAppear(bool)
{
    if (!isBeingPresented())
        start();
}

void PaysheetViewController::start()
{
    auto& vm = viewModel();
    if (vm->isActivated)
        return;
    vm->isActivated = true;
    Paysheet::shared().present(QString::fromStdString(loadingPageId<Transition::Start>()));
}

double PaysheetViewController::desiredHeight()
{
    const auto& config = Paysheet::config();
    const double maximum = ui::Screen::bounds().height() - (config.topMargin + topSafeAreaInset());
    double content = 0;
    for (ContentView* section : sections())
        content += section->isVisible() ? section->desiredHeight() : 0.0;
    content += config.cornerRadius + bottomSafeAreaInset();
    return std::min(maximum, content);
}

void PaysheetViewController::willChangeHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    for (ContentView* s : sections())
        s->willChangeHeight(c, p, d, a, done);
}

void PaysheetViewController::changingHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    for (ContentView* s : sections())
        s->changingHeight(c, p, d, a, done);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    a([weak] {
        if (auto self = std::static_pointer_cast<PaysheetViewController>(weak.lock()))
            self->updateSheetHeight();
    });
}

void PaysheetViewController::didChangeHeight(HeightChange c, bool p, double d, const AnimationAdder& a, const CompletionAdder& done)
{
    for (ContentView* s : sections())
        s->didChangeHeight(c, p, d, a, done);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    a([weak] {
        if (auto self = std::static_pointer_cast<PaysheetViewController>(weak.lock()))
            self->updateSheetHeight();
    });
}

void PaysheetViewController::updateSheetHeight()
{
    if (!m_panel)
        return; // the sheet's views went with the host's window

    const double height = desiredHeight();
    m_heightConstraint->setConstant(height);
    m_bottomConstraint->setConstant(viewModel()->isActivated ? Paysheet::config().cornerRadius : height);
    ui::layoutIfNeeded(view());
}

void PaysheetViewController::hostResized(const QSize& before, const QSize& now)
{
    if (!m_panel || !m_header || !m_footer || !viewModel()->isActivated)
        return;
    // The bars' views fix their text heights when they are installed; a page change under way installs
    // the next page's views itself, at the new width.
    if (before.width() != now.width() && m_changesPlaying == 0)
        if (const auto page = Paysheet::currentPageIfAny())
            swapBars(*page);
    if (m_container)
        m_container->reloadData();
    updateSheetHeight();
    if (m_changesPlaying == 0)
        m_previousHeight = desiredHeight();
}

void PaysheetViewController::fade(const ContentViews& views, double alpha)
{
    for (const auto& v : views)
        if (v)
            ui::setAlpha(v->contentView(), v->fadeOnPageChange() ? alpha : 1.0);
}

void PaysheetViewController::swapInNewHeaderFooterViews(FixedLocation location, ContentView& bar, const PaysheetPage& page,
    const std::function<void()>& done)
{
    refillBar(location, bar, page);
    ui::layoutIfNeeded(bar.contentView());
    if (done)
        done();
}

void PaysheetViewController::refillBar(FixedLocation location, ContentView& bar, const PaysheetPage& page)
{
    QWidget* host = bar.contentView();
    for (QWidget* child : ui::subviews(host)) {
        ui::Constraint::deactivate(ui::constraintsAffecting(child));
        ui::removeFromSuperview(child);
    }
    for (const auto& v : location == FixedLocation::header ? page.headerViews() : page.footerViews())
        if (v)
            attachContentView(*v, host, page);
}

void PaysheetViewController::swapBars(const PaysheetPage& page)
{
    if (!m_header || !m_footer)
        return; // the host's window (and the sheet's views with it) went while a page change was animating
    // Both bars' views go in first and are laid out together, once.
    refillBar(FixedLocation::header, *m_header, page);
    refillBar(FixedLocation::footer, *m_footer, page);
    ui::layoutIfNeeded(m_header->contentView());
}

void PaysheetViewController::changePage(const PaysheetPagePtr& next, const PaysheetPagePtr& previous)
{
    if (!next || !isActiveSheet())
        return;
    view(); // the bars live in the root view
    // A change that starts before the one before it has put its page's views into the bars ends that
    // first phase now. Left running, the two first phases end in whatever order a held-up main thread
    // runs their late frames, and the older page's views can land in the bars over this page's.
    if (auto pending = m_barSwap.lock())
        pending->finishAnimation();
    ++m_changesPlaying;
    const double duration = Paysheet::config().animationTiming;
    const HeightChange change = heightChange(m_previousHeight, desiredHeight());
    const bool pageChange = !(previous && previous->isSamePage(*next));

    auto phase1 = ui::PropertyAnimator::make(platform::seconds(duration), ui::Curve::easeIn);
    auto phase2 = ui::PropertyAnimator::make(platform::seconds(duration), ui::Curve::linear);
    auto phase3 = ui::PropertyAnimator::make(platform::seconds(duration), ui::Curve::easeOut);
    const auto adders = [](const std::shared_ptr<ui::PropertyAnimator>& animator) {
        return std::pair{AnimationAdder([animator](std::function<void()> block) { animator->addAnimations(std::move(block)); }),
            CompletionAdder([animator](std::function<void(ui::AnimatingPosition)> block) { animator->addCompletion(std::move(block)); })};
    };
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<PaysheetViewController>(weak.lock()); };
    const double d1 = phase1->duration().count();
    const double d2 = phase2->duration().count();
    const double d3 = phase3->duration().count();
    // The page-change events are the session's: a change still playing when the session has been reset
    // (the sheet is no longer the session's) announces nothing, for the bus would keep the pages, and
    // with them their views, until the next configuration. The pages are held weakly for the same reason.
    const std::weak_ptr<const ContentPage> oldPage = previous;
    const std::weak_ptr<const ContentPage> newPage = next;
    const auto announce = [self, oldPage, newPage](auto event) {
        auto s = self();
        if (!s || !s->isActiveSheet())
            return;
        event.oldPage = oldPage.lock();
        event.newPage = newPage.lock();
        Events::fire(std::move(event));
    };

    // Phase 1: the old bars fade out; at its end the bars take the new page's views.
    {
        auto [animation, completion] = adders(phase1);
        willChangeHeight(change, pageChange, d1, animation, completion);
        if (pageChange && previous) {
            animation([self, previous] {
                if (auto s = self()) {
                    s->fade(previous->headerViews(), 0);
                    s->fade(previous->footerViews(), 0);
                }
            });
        }
        phase1->addCompletion([self, previous, next, announce, pageChange, phase2](ui::AnimatingPosition) {
            announce(EventTypeData::uiPageWillChange{});
            if (auto s = self(); s && pageChange) {
                s->fade(next->headerViews(), 0);
                s->fade(next->footerViews(), 0);
                s->swapBars(*next);
                if (previous) {
                    s->fade(previous->headerViews(), 1);
                    s->fade(previous->footerViews(), 1);
                }
            }
            phase2->startAnimation();
        });
    }
    // Phase 2: the container reloads and the panel follows the new height.
    {
        auto [animation, completion] = adders(phase2);
        changingHeight(change, pageChange, d2, animation, completion);
        phase2->addCompletion([announce, phase3](ui::AnimatingPosition) {
            announce(EventTypeData::uiPageIsChanging{});
            phase3->startAnimation();
        });
    }
    // Phase 3: the new bars fade in and the height settles.
    {
        ui::layoutIfNeeded(view());
        auto [animation, completion] = adders(phase3);
        didChangeHeight(change, pageChange, d3, animation, completion);
        if (pageChange) {
            animation([self, next] {
                if (auto s = self()) {
                    s->fade(next->headerViews(), 1);
                    s->fade(next->footerViews(), 1);
                }
            });
        }
        phase3->addCompletion([self, announce](ui::AnimatingPosition) {
            if (auto s = self())
                --s->m_changesPlaying;
            announce(EventTypeData::uiPageDidChange{});
            if (auto s = self())
                s->m_previousHeight = s->desiredHeight();
        });
    }

    // The first page's bar contents go in before anything moves.
    if (pageChange
        && ((!next->headerViews().empty() && ui::subviews(m_header).empty())
            || (!next->footerViews().empty() && ui::subviews(m_footer).empty()))) {
        fade(next->headerViews(), 0);
        fade(next->footerViews(), 0);
        swapBars(*next);
    }
    m_barSwap = phase1;
    phase1->startAnimation();
}

void PaysheetViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (animated && !presentedViewController() && isViewLoaded()) {
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        animateClose([weak, completion = std::move(completion)]() mutable {
            if (auto self = weak.lock())
                self->ViewController::dismiss(true, std::move(completion));
            else if (completion)
                completion();
        });
        return;
    }
    ViewController::dismiss(animated, std::move(completion));
}

void PaysheetViewController::animateClose(std::function<void()> continuation)
{
    const double dy = ui::frame(m_panel).height() - (viewModel()->isActivated ? Paysheet::config().cornerRadius : desiredHeight());
    std::vector<QPointer<QWidget>> moving{m_panel.data()};
    for (ContentView* s : sections())
        moving.emplace_back(s->contentView());
    ui::animate(platform::seconds(Paysheet::config().animationTiming),
        [moving, dy] {
            for (const auto& w : moving)
                if (w)
                    ui::setTranslation(w, QPointF(0, dy));
        },
        [continuation = std::move(continuation)](bool) {
            if (continuation)
                continuation();
        });
}

} // namespace molvan
