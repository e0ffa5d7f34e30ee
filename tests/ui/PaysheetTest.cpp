#include "events/Events.h"
#include "lifecycle/State.h"
#include "lifecycle/Transition.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/paysheet/LoadingPage.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetBars.h"
#include "ui/paysheet/PaysheetContainerView.h"
#include "ui/paysheet/PaysheetViewController.h"
#include "ui/paysheet/TransitionView.h"
#include "ui/foundation/L10n.h"

#include "support/BusSpy.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/SheetFixture.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>

using namespace molvan;

namespace {

const QString startId = QString::fromStdString(loadingPageId<Transition::Start>());
const QString errorId = QString::fromStdString(loadingPageId<Transition::Error>());

// A row of a fixed height, optionally tappable.
class Row final : public QWidget, public ContentView, public ActionableRow {
public:
    MOLVAN_STATIC_IDENTIFIABLE(Row)
    explicit Row(double height, bool actionable = false)
        : m_height(height)
        , m_actionable(actionable)
    {
    }
    QWidget* contentView() override { return this; }
    double desiredHeight() override { return m_height; }
    bool canSelectRow() const override { return m_actionable; }
    void didSelectRow() override { ++selected; }
    int selected = 0;

private:
    double m_height;
    bool m_actionable;
};

class TallPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(TallPage)
    explicit TallPage(double height) { appendView(ui::makeShared<Row>(height), PaysheetSection::main); }
};

class ShortPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(ShortPage)
    ShortPage() { appendView(ui::makeShared<Row>(100, true), PaysheetSection::main); }
};

class SheetTest : public test::SheetFixture {
protected:
    SheetTest()
        : SheetFixture(Engine::none)
    {
    }
    void SetUp() override
    {
        SheetFixture::SetUp();
        sheet = PaysheetViewController::create();
        State::shared()->setPaysheetViewController(sheet);
    }

    QRectF panel() { return ui::frame(sheet->checkoutBackground()); }
};

TEST_F(SheetTest, ModalPresentationShowsTheStartPageInThreePhases)
{
    test::BusSpy spy({EventType::uiPageWillChange, EventType::uiPageIsChanging, EventType::uiPageDidChange});
    bool presented = false;
    ASSERT_TRUE(host->present(sheet, true, [&] { presented = true; }));
    // viewWillAppear of a presented sheet starts it: the start page is current at once.
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), startId);
    EXPECT_TRUE(sheet->viewModel()->isActivated);
    // The first page's header views are in the bar before anything moves.
    ASSERT_EQ(ui::subviews(sheet->headerView()).size(), 1u);
    EXPECT_EQ(ui::subviews(sheet->headerView()).front()->objectName(), "TransitionView");

    // Header 19.25 + 160 (the transition view before its first play), no rows, footer 24, corner 38.5.
    EXPECT_DOUBLE_EQ(sheet->desiredHeight(), 241.75);

    clock.advance(platform::seconds(0.3)); // phase 1 (ease-in) ends
    EXPECT_EQ(spy.kinds(), std::vector<EventType>{EventType::uiPageWillChange});
    const double before = panel().height();
    clock.advance(platform::seconds(0.15)); // half of phase 2, linear
    EXPECT_NEAR(panel().height(), before + (241.75 - before) / 2, 0.5);
    clock.advance(platform::seconds(0.15));
    EXPECT_EQ(spy.kinds(), (std::vector<EventType>{EventType::uiPageWillChange, EventType::uiPageIsChanging}));
    clock.advance(platform::seconds(0.3));
    EXPECT_EQ(spy.kinds(),
        (std::vector<EventType>{EventType::uiPageWillChange, EventType::uiPageIsChanging, EventType::uiPageDidChange}));
    EXPECT_TRUE(presented);

    const auto* did = spy.last<EventTypeData::uiPageDidChange>();
    ASSERT_NE(did, nullptr);
    EXPECT_EQ(did->oldPage->id(), "UndefinedPage");
    EXPECT_EQ(did->newPage->id(), startId);
    // Activated: the panel's bottom edge lies a corner radius below the screen.
    EXPECT_EQ(panel(), QRectF(0, 844 + 38.5 - 241.75, 390, 241.75));
    EXPECT_DOUBLE_EQ(sheet->checkoutBackgroundBottomConstraint()->constant(), 38.5);
}

TEST_F(SheetTest, EmbeddedSheetStartsWhenItHasAppeared)
{
    // The lifecycle's embedding order: addChild, frame and layout, autoresizing, add the view, didMove.
    host->addChild(sheet);
    ui::setFrame(sheet->view(), QRectF(hostWidget->rect()));
    ui::setAutoresizing(sheet->view(), ui::Autoresize::flexibleSize);
    EXPECT_EQ(Paysheet::currentPageIfAny()->id(), "UndefinedPage"); // loading the view starts nothing
    ui::addSubview(hostWidget.get(), sheet->view());
    sheet->didMove(host.get());
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), startId);
    clock.advance(platform::seconds(0.9));
    EXPECT_EQ(panel().bottom(), 844 + 38.5);
    hostWidget->resize(320, 700);
    ui::layoutIfNeeded(sheet->view());
    EXPECT_EQ(panel().width(), 320);
    EXPECT_EQ(panel().bottom(), 700 + 38.5);
}

TEST_F(SheetTest, ATallPageIsCappedAndTheContainerShowsItsRows)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    Paysheet::shared().addPage(std::make_shared<TallPage>(2000));
    Paysheet::presentPage("TallPage");
    clock.advance(platform::seconds(0.9));
    EXPECT_DOUBLE_EQ(sheet->desiredHeight(), 844 - 44);
    EXPECT_EQ(panel().height(), 800);
    EXPECT_EQ(sheet->containerView()->numberOfRows(), 1);
    EXPECT_TRUE(ui::subviews(sheet->headerView()).empty()); // the bars now show the tall page's (none)
    EXPECT_DOUBLE_EQ(ui::alpha(sheet->containerView()), 1.0);
}

TEST_F(SheetTest, AReannouncementRunsThePhasesWithoutAPageChange)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    test::BusSpy spy({EventType::uiPageWillChange, EventType::uiPageIsChanging, EventType::uiPageDidChange});
    QWidget* transition = ui::subviews(sheet->headerView()).front();
    Paysheet::updatePage();
    clock.advance(platform::seconds(0.3));
    EXPECT_DOUBLE_EQ(ui::alpha(sheet->containerView()), 1.0); // no fade without a page change
    EXPECT_EQ(ui::subviews(sheet->headerView()).front(), transition); // no bar swap
    clock.advance(platform::seconds(0.6));
    ASSERT_EQ(spy.count(EventType::uiPageDidChange), 1u);
    const auto* did = spy.last<EventTypeData::uiPageDidChange>();
    EXPECT_EQ(did->oldPage->id(), did->newPage->id());
}

TEST_F(SheetTest, OnlyTheSessionsSheetFollowsPageChanges)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    State::shared()->setPaysheetViewController(nullptr);
    test::BusSpy spy({EventType::uiPageWillChange});
    Paysheet::shared().addPage(std::make_shared<ShortPage>());
    Paysheet::presentPage("ShortPage");
    clock.advance(platform::seconds(1));
    EXPECT_TRUE(spy.empty());
    EXPECT_EQ(sheet->containerView()->numberOfRows(), 0);
}

TEST_F(SheetTest, ContainerRowsAreBoundsCheckedAndTappedThroughTheirRow)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    auto page = std::make_shared<ShortPage>();
    auto row = std::static_pointer_cast<Row>(page->mainViews().front());
    Paysheet::shared().addPage(page);
    Paysheet::presentPage("ShortPage");
    clock.advance(platform::seconds(0.9));
    auto* container = sheet->containerView();
    ASSERT_EQ(container->numberOfRows(), 1);
    container->tapRow(0);
    EXPECT_EQ(row->selected, 1);
    EXPECT_EQ(container->highlightedRow(), -1); // deselected after the action

    // Back to a page with no rows; until the reload the table still has the old row, and a tap on it
    // must not reach past the new page's (empty) list.
    Paysheet::presentPage(startId);
    container->tapRow(0);
    EXPECT_EQ(row->selected, 1);
    EXPECT_EQ(container->rowHeights().size(), 0u);
    clock.advance(platform::seconds(0.9));
    EXPECT_EQ(container->numberOfRows(), 0);
    // The same view shown again comes back in the cell it had.
    const auto cellBefore = static_cast<ContainerVM&>(container->viewModel()).cachedCellCount();
    Paysheet::presentPage("ShortPage");
    clock.advance(platform::seconds(0.9));
    EXPECT_EQ(static_cast<ContainerVM&>(container->viewModel()).cachedCellCount(), cellBefore);
}

TEST_F(SheetTest, AResetLeavesTheSheetOnScreenIntact)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    QWidget* transition = ui::subviews(sheet->headerView()).front();
    Paysheet::dropShared();
    test::pumpEvents();
    ASSERT_EQ(ui::subviews(sheet->headerView()).size(), 1u);
    EXPECT_EQ(ui::subviews(sheet->headerView()).front(), transition);
    clock.advance(platform::seconds(10)); // its sequence plays on without harm
}

TEST_F(SheetTest, AnimatedDismissalSlidesThePanelDownFirst)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    bool done = false;
    host->dismiss(true, [&] { done = true; });
    clock.advance(platform::seconds(0.3));
    EXPECT_NEAR(ui::translation(sheet->checkoutBackground()).y(), panel().height() - 38.5, 1e-6);
    EXPECT_FALSE(done); // then the cross-dissolve
    clock.advance(platform::seconds(0.3));
    EXPECT_TRUE(done);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(SheetTest, ScreenshotsInLightAndDark)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        molvan::Appearance::set(style);
        auto shot = PaysheetViewController::create();
        State::shared()->setPaysheetViewController(shot);
        Paysheet::dropShared();
        Events::resetForConfiguration();
        ASSERT_TRUE(host->present(shot, true));
        clock.advance(platform::seconds(5)); // the second asset of the loading sequence, fully shown
        test::pumpEvents();
        const QImage image = test::saveScreenshot(
            hostWidget.get(), style == InterfaceStyle::light ? "paysheet-light" : "paysheet-dark");
        // Coarse probes: scrim over the host at the top, the panel's colour near the bottom.
        const QColor panelPixel = image.pixelColor(195, 830);
        EXPECT_EQ(panelPixel.rgb(), style == InterfaceStyle::light ? QColor(Qt::white).rgb() : darkPanelColor().rgb());
        EXPECT_LT(qGray(image.pixel(195, 40)), 255); // the scrim darkens the (white) host
        EXPECT_EQ(shot->checkoutBackground()->color(), style == InterfaceStyle::light ? QColor(Qt::white) : darkPanelColor());
        bool done = false;
        host->dismiss(false, [&] { done = true; });
        EXPECT_TRUE(done);
        State::shared()->setPaysheetViewController(nullptr);
    }
}

class HomePage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(HomePage)
    HomePage() { appendView(ui::makeShared<Row>(100), PaysheetSection::main); }
};

// The contrast ratio of two opaque colours, as accessibility guidelines define it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b)
{
    const auto relative = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = relative(a), lb = relative(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The asset of the loading page that is fully shown now.
TransitionContentView* shownAsset(PaysheetViewController& sheet)
{
    for (QWidget* w : ui::recursiveSubviews(sheet.headerView()))
        if (auto* asset = qobject_cast<TransitionContentView*>(w); asset && ui::alpha(asset) > 0.99)
            return asset;
    return nullptr;
}

// Every loading page, each of its pictures in turn, in light and dark; the pictures' details are holes
// in the tinted shape, so they show the panel through them.
TEST_F(SheetTest, LoadingPagesShowTheirPicturesWithTheirDetailsInLightAndDark)
{
    const QString finishingId = QString::fromStdString(loadingPageId<Transition::Finishing>());
    const QString shutdownId = QString::fromStdString(loadingPageId<Transition::Shutdown>());
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        const QString mode = style == InterfaceStyle::light ? "light" : "dark";
        SCOPED_TRACE(mode.toStdString());
        molvan::Appearance::set(style);
        Paysheet::dropShared();
        Events::resetForConfiguration();
        auto shot = PaysheetViewController::create();
        State::shared()->setPaysheetViewController(shot);
        const QColor panelColor = style == InterfaceStyle::light ? QColor(Qt::white) : darkPanelColor();
        const QColor tint = colorOf(ColorType::primary);
        EXPECT_GE(contrastRatio(tint, panelColor), 3.0);

        QImage allDone;
        QPoint iconOrigin;
        const auto snap = [&](const QString& name, const QString& text) {
            test::pumpEvents();
            TransitionContentView* asset = shownAsset(*shot);
            ASSERT_NE(asset, nullptr) << name.toStdString();
            EXPECT_EQ(asset->label()->text(), text);
            EXPECT_EQ(asset->imageView()->templateTint(), tint);
            const QImage image = test::saveScreenshot(hostWidget.get(), "loading-" + name + "-" + mode);
            if (name == "shutdown-1") {
                allDone = image;
                iconOrigin = asset->imageView()->mapTo(hostWidget.get(), QPoint(0, 0));
            }
        };

        ASSERT_TRUE(host->present(shot, true));
        clock.advance(platform::seconds(0.9 + 1.5)); // the sequence starts once the page has changed
        snap("start-1", L10n("STARTUP_1").text());
        clock.advance(platform::seconds(3));
        snap("start-2", L10n("STARTUP_2").text());
        clock.advance(platform::seconds(3));
        snap("start-3", L10n("STARTUP_3").text());

        Paysheet::shared().addPage(std::make_shared<HomePage>());
        Paysheet::presentPage("HomePage");
        clock.advance(platform::seconds(1));
        Paysheet::presentPage(finishingId); // finishing plays only after the home page
        clock.advance(platform::seconds(0.9 + 1.5));
        snap("finishing", L10n("PAYSHEET_FINISHING_UP").text());
        Paysheet::presentPage(errorId); // the error page plays only after finishing
        clock.advance(platform::seconds(0.9 + 1.5));
        snap("error", L10n("SHUTDOWN_2").text());
        Paysheet::presentPage(shutdownId);
        clock.advance(platform::seconds(0.9 + 1.5));
        snap("shutdown-1", L10n("SHUTDOWN_1").text());
        clock.advance(platform::seconds(3));
        snap("shutdown-2", L10n("SHUTDOWN_2").text());

        // The success sign of "All done": a disc in the tint with the check mark open to the panel. The
        // drawing is 48 points square; the mark's corner is at (21, 31.5), its long stroke passes (27.75,
        // 24.4); the disc is solid at (24, 7.5) and (9, 24).
        ASSERT_FALSE(allDone.isNull());
        const auto at = [&](double x, double y) { return allDone.pixelColor(iconOrigin + QPoint(int(x), int(y))); };
        for (const QPointF disc : {QPointF(24, 7.5), QPointF(9, 24)})
            EXPECT_EQ(at(disc.x(), disc.y()).rgb(), tint.rgb()) << disc.x() << "," << disc.y();
        for (const QPointF mark : {QPointF(21, 31), QPointF(27.75, 24.4)})
            EXPECT_EQ(at(mark.x(), mark.y()).rgb(), panelColor.rgb()) << mark.x() << "," << mark.y();

        bool done = false;
        host->dismiss(false, [&] { done = true; });
        EXPECT_TRUE(done);
        State::shared()->setPaysheetViewController(nullptr);
    }
}

} // namespace

#include "ui/foundation/BrandedBackgroundConfig.h"
#include "ui/foundation/BrandedBackgroundView.h"
#include "lifecycle/SheetServices.h"

namespace {

TEST_F(SheetTest, ServicesMakeBrandedSheetsAndReportTheErrorPage)
{
    auto& services = *SheetServices::realSheet();
    auto branding = std::make_shared<BrandedBackgroundConfig>();
    branding->brandedBackgroundColor = QColor(Qt::darkGreen);
    auto saved = Paysheet::config().brandedBackgroundConfig;
    Paysheet::config().brandedBackgroundConfig = branding;
    ASSERT_TRUE(services.hasBrandedBackgroundConfig());
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    services.setBrandedBackgroundImage(picture);
    EXPECT_EQ(branding->brandedBackgroundImage(), picture);

    auto made = services.makePaysheetViewController();
    ASSERT_TRUE(services.isPaysheetViewController(*made));
    EXPECT_FALSE(services.isPaysheetViewController(*host));
    auto* brand = made->view()->findChild<BrandedBackgroundView*>("BrandedBackgroundView");
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(ui::subviews(made->view()).front(), brand); // behind everything
    EXPECT_EQ(brand->backgroundImage(), picture);
    Paysheet::config().brandedBackgroundConfig = saved;

    EXPECT_FALSE(services.errorPageTransitionFinished());
    services.presentPage(startId.toStdString());
    EXPECT_EQ(services.currentPageId(), startId.toStdString());
    EXPECT_EQ(services.undefinedPage()->id(), "UndefinedPage");
}

} // namespace

#include "lifecycle/steps/startup/InitializeUIStep.h"

namespace {

// The lifecycle's step that puts the sheet on screen, with the sheet's own services behind it.
TEST_F(SheetTest, TheInitializeUIStepPresentsARealSheet)
{
    SheetServices::install(nullptr); // the real sheet
    State::shared()->setPaysheetViewController(nullptr);
    State::shared()->setPresentingViewController(host);
    InitializeUIStep step;
    bool completed = false;
    ErrorPtr failure;
    step.function()(State::shared(), [&](ErrorPtr e) {
        completed = true;
        failure = e;
    });
    EXPECT_FALSE(completed); // modal: completes when the presentation has finished
    auto made = std::dynamic_pointer_cast<PaysheetViewController>(State::shared()->paysheetViewController());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(host->presentedViewController(), made);
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), startId);
    clock.advance(platform::seconds(0.9));
    EXPECT_TRUE(completed);
    EXPECT_EQ(failure, nullptr);
    EXPECT_EQ(ui::frame(made->checkoutBackground()).height(), 241.75);
    host->dismiss(false);
    State::shared()->setPresentingViewController(nullptr);
}

} // namespace

#include "platform/notifications/AppNotifications.h"

#include <QTest>

namespace {

TEST_F(SheetTest, TheSheetHearsTheAppResignUntilItGoes)
{
    int heard = 0;
    sheet->onResignToBackground = [&] { ++heard; };
    platform::AppNotifications::post(platform::AppNotification::willResignActive);
    platform::AppNotifications::post(platform::AppNotification::didBecomeActive);
    EXPECT_EQ(heard, 1);
    State::shared()->setPaysheetViewController(nullptr);
    sheet.reset();
    platform::AppNotifications::post(platform::AppNotification::willResignActive); // nothing dangles
}

TEST_F(SheetTest, OnlyATapOnTheScrimReachesTheBackgroundHandler)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    int taps = 0;
    sheet->onBackgroundTap = [&] { ++taps; };
    QTest::mouseClick(sheet->view(), Qt::LeftButton, {}, QPoint(195, 100)); // the scrim
    QTest::mouseClick(sheet->view(), Qt::LeftButton, {}, QPoint(195, 800)); // the panel's content
    EXPECT_EQ(taps, 1);
}

TEST_F(SheetTest, APageChangeDuringARunningOneRunsItsOwnChainAlongside)
{
    ASSERT_TRUE(host->present(sheet, false));
    clock.advance(platform::seconds(1));
    Paysheet::shared().addPage(std::make_shared<ShortPage>());
    test::BusSpy spy({EventType::uiPageWillChange, EventType::uiPageIsChanging, EventType::uiPageDidChange});
    Paysheet::presentPage("ShortPage");
    clock.advance(platform::seconds(0.1));
    Paysheet::presentPage(errorId);
    clock.advance(platform::seconds(1));
    EXPECT_EQ(spy.count(EventType::uiPageWillChange), 2u);
    EXPECT_EQ(spy.count(EventType::uiPageDidChange), 2u);
    const auto did = spy.all<EventTypeData::uiPageDidChange>();
    EXPECT_EQ(did.back().newPage->id(), errorId);
    EXPECT_EQ(ui::subviews(sheet->headerView()).size(), 1u); // the error page's one header view, no pile
    EXPECT_EQ(sheet->containerView()->numberOfRows(), 0);
}

} // namespace
