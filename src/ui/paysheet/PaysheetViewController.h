#pragma once

#include "molvan/ViewController.h"
#include "platform/ui/Constraint.h"
#include "ui/paysheet/ContentView.h"
#include "ui/paysheet/PaysheetBars.h"
#include "ui/paysheet/PaysheetContainerView.h"
#include "ui/paysheet/PaysheetPage.h"
#include "ui/paysheet/PaysheetViewModel.h"
#include "weblink/web/WebExperienceRouter.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace molvan {

namespace ui {
class PropertyAnimator;
}

class DialogControl;

// The panel of the sheet: a plain view with rounded top corners in the panel colour.
class PaysheetPanelView final : public QWidget {
    Q_OBJECT
public:
    PaysheetPanelView();
    void setColor(const QColor& color);
    [[nodiscard]] QColor color() const { return m_color; }
    void setCornerRadius(double radius);
    // The part of the panel, in its own coordinates, that it paints over with its opaque colour: below
    // the rounded corners, when the colour is opaque and the corners end on a whole pixel (else none).
    [[nodiscard]] QRect opaqueArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
    double m_radius = 0;
};

// The sheet: a scrim (or the merchant's branded background) over the host, and pinned to the bottom a
// panel with rounded top corners holding the header bar, the container of the page's main views and the
// footer bar. It follows the page registry: every page change runs three chained animators of
// animationTiming each (ease-in, linear, ease-out) that fade and swap the bars, resize the panel and
// reload the container, firing uiPageWillChange, uiPageIsChanging and uiPageDidChange as they end.
//
// Modal: presented over the host (cross-dissolve, over full screen); it presents the start loading page
// in viewWillAppear. Embedded: added as the host's child; it starts in viewDidAppear. Only the sheet
// that the session's State names follows page changes.
//
//   auto sheet = PaysheetViewController::create();
//   State::shared()->setPaysheetViewController(sheet);
//   (void)host->present(sheet, true, [] { next(); });
//
// Besides its pages it holds the checkout's questions and its web pages: a tap on the scrim asks whether
// to cancel, a log-out asks for confirmation, a failed approval offers the error dialog, and a web route
// (asked about first when the route wants it) opens the web checkout in a page slid up over the sheet
// as its child, until the web flow ends.
class PaysheetViewController final : public ui::ViewController,
                                     public ContentView,
                                     public PaysheetView,
                                     public WebExperienceHandler {
public:
    MOLVAN_STATIC_IDENTIFIABLE(PaysheetViewController)

    // A new sheet; with a branded background configuration in Paysheet::config(), its
    // brandedBackgroundView is made from it (the view is not loaded yet).
    [[nodiscard]] static std::shared_ptr<PaysheetViewController> create();
    PaysheetViewController();
    ~PaysheetViewController() override;

    // Set before the view loads: placed behind everything and pinned to the root's edges.
    std::shared_ptr<QWidget> brandedBackgroundView;

    [[nodiscard]] PaysheetPanelView* checkoutBackground() const { return m_panel; }
    [[nodiscard]] PaysheetHeaderView* headerView() const { return m_header; }
    [[nodiscard]] PaysheetFooterView* footerView() const { return m_footer; }
    [[nodiscard]] PaysheetContainerView* containerView();
    [[nodiscard]] const std::shared_ptr<PaysheetViewModel>& viewModel();
    [[nodiscard]] const ui::ConstraintPtr& checkoutBackgroundHeightConstraint() const { return m_heightConstraint; }
    [[nodiscard]] const ui::ConstraintPtr& checkoutBackgroundBottomConstraint() const { return m_bottomConstraint; }
    [[nodiscard]] double previousHeight() const { return m_previousHeight; }
    // Whether a page change is still playing out (not all of its three phases have ended).
    [[nodiscard]] bool isChangingPage() const { return m_changesPlaying > 0; }

    // The sections from top to bottom: header bar, container, footer bar.
    [[nodiscard]] std::vector<ContentView*> sections();

    // A tap on the scrim (not on the panel or its content); the cancel question hangs here.
    std::function<void()> onBackgroundTap;
    // The app is about to resign active (observed from creation to destruction).
    std::function<void()> onResignToBackground;

    // ---- ContentView
    QWidget* contentView() override { return view(); }
    // The sections' heights (visible ones), the corner radius and the bottom safe area, capped at the
    // screen's height less the top margin and the top safe area.
    double desiredHeight() override;
    void willChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void changingHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;
    void didChangeHeight(HeightChange, bool, double, const AnimationAdder&, const CompletionAdder&) override;

    // ---- PaysheetView
    void changePage(const PaysheetPagePtr& newPage, const PaysheetPagePtr& previousPage) override;

    // Slides the panel and the sections down before the platform's dismissal, when animated and nothing
    // is presented over the sheet.
    void dismiss(bool animated, std::function<void()> completion = {}) override;

    // Empties the bar and installs the page's header (or footer) views into it, then calls `done`.
    void swapInNewHeaderFooterViews(FixedLocation location, ContentView& bar, const PaysheetPage& page,
        const std::function<void()>& done = {});
    [[nodiscard]] static double desiredHeaderFooterHeight(FixedLocation location, ContentView& bar)
    {
        return molvan::desiredHeaderFooterHeight(location, bar.contentView());
    }

    // ---- questions, alerts and web pages
    // OK cancels the session; Cancel keeps it. Not asked twice while it is up.
    void showCancelAlert();
    // OK runs the logout list; Cancel keeps the buyer. Not asked twice while it is up.
    void showLogoutAlert();
    // The buyer can only acknowledge; the error list then ends the session.
    static void showErrorDialog();
    // An openWeb event: asks first for the routes that want it, else opens at once.
    void openWeb(const WebRoute& route);
    void showAlert(const WebRoute& route);
    void openWebRoute(const WebRoute& route);
    [[nodiscard]] const std::shared_ptr<WebExperienceRouter>& webExperienceRouter() const { return m_router; }
    // The web page on the sheet, while there is one.
    [[nodiscard]] QWidget* webChild() const { return m_webChild; }

    // ---- WebExperienceHandler: the router's web page, slid up from the bottom over the sheet (0.8 s).
    using ui::ViewController::embed;
    using ui::ViewController::unembed;
    void embed(QWidget* page, bool animated, std::function<void()> completion) override;
    // Slides the last web page down and removes it; without one, only calls `completion`.
    void unembed(bool animated, std::function<void()> completion);

    // Which controller is the session's sheet (the lifecycle's State by default; tests may replace it).
    static void setActiveSheetQuery(std::function<bool(const ui::ViewController&)> query);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The sheet is closed: every web page it made goes (releaseWebPages).
    void viewDidDisappear(bool animated) override;

private:
    void start();
    void registerListeners();
    void webFlowEnded(const WebRoute& route);
    // Removes the web checkout pages still embedded and destroys the engine page of every web view of
    // the sheet and its pages, however the flow that showed them ended.
    void releaseWebPages();
    // Whether a tap at `touched` is outside the panel (the scrim or the merchant's background).
    [[nodiscard]] bool isBackground(QWidget* touched) const;
    void fade(const ContentViews& views, double alpha);
    void swapBars(const PaysheetPage& page);
    // Empties the bar and installs the page's views for it without laying them out.
    void refillBar(FixedLocation location, ContentView& bar, const PaysheetPage& page);
    void updateSheetHeight();
    // The window the sheet is laid over changed size: the texts wrap anew, the rows and the panel take
    // their new heights.
    void hostResized(const QSize& before, const QSize& now);
    void animateClose(std::function<void()> continuation);
    [[nodiscard]] bool isActiveSheet() const;

    QPointer<PaysheetPanelView> m_panel;
    QPointer<PaysheetHeaderView> m_header;
    QPointer<PaysheetFooterView> m_footer;
    QPointer<PaysheetContainerView> m_container;
    std::shared_ptr<PaysheetViewModel> m_viewModel;
    ui::ConstraintPtr m_heightConstraint;
    ui::ConstraintPtr m_bottomConstraint;
    ui::ConstraintPtr m_footerBottomConstraint;
    double m_previousHeight = 0;
    // The first phase of the latest page change, until it has put that page's views into the bars.
    std::weak_ptr<ui::PropertyAnimator> m_barSwap;
    int m_changesPlaying = 0;
    std::uint64_t m_resignObserver = 0;
    std::shared_ptr<WebExperienceRouter> m_router;
    std::shared_ptr<DialogControl> m_cancelAlert;
    std::shared_ptr<DialogControl> m_logoutAlert;
    std::vector<std::shared_ptr<ui::ViewController>> m_webChildren;
    QPointer<QWidget> m_webChild;
};

} // namespace molvan
