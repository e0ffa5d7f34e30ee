#include "events/Events.h"
#include "lifecycle/Transition.h"
#include "platform/ui/View.h"
#include "ui/paysheet/LoadingPage.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetBars.h"

#include "support/LogCapture.h"
#include "support/TrackingRecorder.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

using namespace molvan;

namespace {

template<const char* Name>
class NamedView final : public QWidget, public ContentView {
public:
    [[nodiscard]] static QString typeId() { return QString::fromLatin1(Name); }
    [[nodiscard]] QString staticId() const override { return typeId(); }
    explicit NamedView(double h = 10)
        : m_h(h)
    {
    }
    QWidget* contentView() override { return this; }
    double desiredHeight() override { return m_h; }

private:
    double m_h;
};
constexpr char kA[] = "ViewA";
constexpr char kB[] = "ViewB";
constexpr char kC[] = "ViewC";
using ViewA = NamedView<kA>;
using ViewB = NamedView<kB>;
using ViewC = NamedView<kC>;

class HomePage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(HomePage)
};
class OtherPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(OtherPage)
};
class ProfilePage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(ProfilePage)
};

const QString startId = QString::fromStdString(loadingPageId<Transition::Start>());

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Events::resetForConfiguration();
        Paysheet::dropShared();
    }
    void TearDown() override
    {
        Paysheet::dropShared();
        Events::resetForConfiguration();
    }
    std::vector<std::pair<QString, QString>> calls;
    void subscribe(const std::string& key = "spy")
    {
        Paysheet::shared().addSubscriber(key, [this](const PaysheetPagePtr& now, const PaysheetPagePtr& before) {
            calls.emplace_back(now->id(), before->id());
        });
    }
};

TEST_F(RegistryTest, DefaultPagesAndCurrentPageWithoutCreatingTheRegistry)
{
    EXPECT_EQ(Paysheet::currentPageIfAny(), UndefinedPage::instance());
    EXPECT_FALSE(Paysheet::exists());
    std::vector<QString> ids;
    for (const auto& p : Paysheet::shared().pages())
        ids.push_back(p->id());
    EXPECT_EQ(ids, (std::vector<QString>{"LoadingPage<Start>", "HomePage", "ProfilePage", "WebViewPage",
                       "ShippingDetailsPage", "CurrencyConversionPage", "RateProtectionInfoPage",
                       "SeventyTwoHourConversionPage", "LoadingPage<Finishing>", "LoadingPage<Shutdown>", "LoadingPage<Error>"}));
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "UndefinedPage");
    EXPECT_EQ(Paysheet::shared().subscriberCount(), 0u);
    for (const auto& p : Paysheet::shared().pages()) {
        if (!p->id().startsWith("LoadingPage<"))
            continue;
        // A loading page is its transition in the header, nothing else.
        EXPECT_EQ(p->headerViews().size(), 1u);
        EXPECT_TRUE(p->mainViews().empty());
        EXPECT_TRUE(p->footerViews().empty());
    }
}

TEST_F(RegistryTest, PresentNotifiesOnceWithNewThenPrevious)
{
    subscribe();
    Paysheet::presentPage(startId);
    Paysheet::presentPage(startId); // already current: nothing
    Paysheet::presentPage("LoadingPage<Error>");
    EXPECT_EQ(calls, (std::vector<std::pair<QString, QString>>{{startId, "UndefinedPage"}, {"LoadingPage<Error>", startId}}));
    Paysheet::updatePage();
    EXPECT_EQ(calls.back(), (std::pair<QString, QString>{"LoadingPage<Error>", "LoadingPage<Error>"}));
}

TEST_F(RegistryTest, AnUnknownIdIsLoggedAndRefused)
{
    test::LogCapture logs;
    subscribe();
    Paysheet::presentPage(startId);
    calls.clear();
    Paysheet::presentPage("NoSuchPage");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), startId);
    EXPECT_TRUE(logs.contains("ERROR(presentPage): Failed to identify page \"NoSuchPage\". Have you added it?"));
    EXPECT_TRUE(logs.contains("Molvan Checkout SDK Error: You cannot add the UndefinedPage instance!"));
    Paysheet::shared().addPage(UndefinedPage::instance());
    EXPECT_EQ(logs.count("You cannot add the UndefinedPage instance!"), 2u);
    EXPECT_EQ(Paysheet::shared().pages().size(), 11u);
}

TEST_F(RegistryTest, UpdatesBeforeAnyPageAndOffTheHomePageDoNothing)
{
    subscribe();
    Paysheet::updatePage();
    EXPECT_TRUE(calls.empty());
    Paysheet::shared().addPage(std::make_shared<HomePage>());
    Paysheet::presentPage(startId);
    calls.clear();
    Paysheet::shared().updateHomePage();
    EXPECT_TRUE(calls.empty());
    Paysheet::presentPage("HomePage");
    Paysheet::shared().updateHomePage();
    EXPECT_EQ(calls.back(), (std::pair<QString, QString>{"HomePage", "HomePage"}));
}

TEST_F(RegistryTest, HomeAndProfilePagesAreTrackedEachTimeTheyBecomeCurrent)
{
    auto recorder = test::TrackingRecorder::install();
    Paysheet::shared().addPage(std::make_shared<HomePage>());
    Paysheet::shared().addPage(std::make_shared<ProfilePage>());
    Paysheet::shared().addPage(std::make_shared<OtherPage>());
    Paysheet::presentPage("HomePage");
    Paysheet::presentPage("HomePage");
    Paysheet::presentPage(startId);
    Paysheet::presentPage("HomePage");
    EXPECT_EQ(recorder->named("inapp_xo__cta_button_ready").size(), 2u);

    recorder->clear();
    Paysheet::presentPage("ProfilePage");
    Paysheet::presentPage("ProfilePage"); // the same page again: nothing
    Paysheet::presentPage("OtherPage");   // other pages: nothing
    Paysheet::presentPage("ProfilePage");
    const auto calls = recorder->calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.method, "profileShown");
        EXPECT_EQ(call.where.function(), "trackPageIfNeeded(_:)");
    }
}

TEST_F(RegistryTest, StoringASameTypedPageMakesItCurrentSilently)
{
    auto& registry = Paysheet::shared();
    registry.addPage(std::make_shared<HomePage>());
    registry.presentPage("HomePage");
    subscribe();
    auto replacement = std::make_shared<HomePage>();
    registry.setPage("HomePage", replacement);
    EXPECT_EQ(registry.currentPage(), replacement);
    EXPECT_TRUE(calls.empty());
    // Two pages of one type: lookup finds the first, removal takes both.
    registry.addPage(std::make_shared<HomePage>());
    EXPECT_EQ(registry.page("HomePage"), replacement);
    registry.removePage("HomePage");
    EXPECT_EQ(registry.page("HomePage"), UndefinedPage::instance());
    EXPECT_EQ(registry.currentPage(), replacement); // removal does not change the current page
}

TEST_F(RegistryTest, ASubscriberKeyKeepsItsFirstBlockAndNestedPresentsSeeTheNewerPage)
{
    auto& registry = Paysheet::shared();
    int second = 0;
    registry.addSubscriber("a", [&](const PaysheetPagePtr& now, const PaysheetPagePtr&) {
        calls.emplace_back("a", now->id());
        if (now->id() == startId)
            registry.presentPage("LoadingPage<Error>"); // nested change
    });
    registry.addSubscriber("a", [&](const PaysheetPagePtr&, const PaysheetPagePtr&) { ++second; });
    registry.addSubscriber("b", [&](const PaysheetPagePtr& now, const PaysheetPagePtr&) { calls.emplace_back("b", now->id()); });
    registry.presentPage(startId);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(calls, (std::vector<std::pair<QString, QString>>{
                         {"a", startId}, {"a", "LoadingPage<Error>"}, {"b", "LoadingPage<Error>"}, {"b", "LoadingPage<Error>"}}));
    registry.removeSubscriber("a");
    EXPECT_EQ(registry.subscriberCount(), 1u);
}

TEST_F(RegistryTest, ViewEditingTable)
{
    auto& registry = Paysheet::shared();
    registry.setPage("HomePage", std::make_shared<HomePage>()); // an empty home page to edit
    const auto ids = [&] {
        std::vector<QString> out;
        for (const auto& v : registry.page("HomePage")->footerViews())
            out.push_back(v->staticId());
        return out;
    };
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };
    const auto S = PaysheetSection::footer;
    registry.append(ui::makeShared<ViewA>(), "HomePage", S, record);
    registry.append(ui::makeShared<ViewA>(), "HomePage", S, record);          // same type: refused
    registry.insertBelow(ui::makeShared<ViewC>(), "HomePage", S, "ViewA", record);
    registry.insertAbove(ui::makeShared<ViewB>(), "HomePage", S, "ViewC", record);
    registry.insertAbove(ui::makeShared<ViewB>(), "HomePage", S, "ViewA", record); // already there
    registry.insertAbove(ui::makeShared<ViewB>(), "HomePage", S, "Missing", record);
    registry.append(ui::makeShared<ViewB>(), "NoSuchPage", S, record);          // unknown page: refused
    EXPECT_EQ(ids(), (std::vector<QString>{"ViewA", "ViewB", "ViewC"}));
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, true, false, false, false}));
    // The undefined page is never edited, so nothing leaks into later sessions.
    EXPECT_TRUE(UndefinedPage::instance()->footerViews().empty());
    EXPECT_EQ(registry.page("NoSuchPage"), UndefinedPage::instance());

    registry.swapView("HomePage", S, "ViewB", ui::makeShared<ViewC>());
    EXPECT_EQ(ids(), (std::vector<QString>{"ViewA", "ViewC", "ViewC"}));
    results.clear();
    registry.remove("ViewC", "HomePage", S, record);
    registry.remove("ViewC", "HomePage", S, record);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(ids(), std::vector<QString>{"ViewA"});
    registry.config({}, S, Paysheet::PageId::home);
    EXPECT_TRUE(ids().empty());
}

TEST_F(RegistryTest, AResetDropsTheRegistryButNotWhatIsStillHeld)
{
    auto old = Paysheet::sharedPointer();
    auto start = old->page(startId);
    QWidget* transition = start->headerViews().front()->contentView();
    QWidget host;
    ui::addSubview(&host, transition);
    Paysheet::dropShared();
    EXPECT_FALSE(Paysheet::exists());
    auto fresh = Paysheet::sharedPointer();
    EXPECT_NE(fresh, old);
    EXPECT_NE(fresh->page(startId), start);
    EXPECT_EQ(fresh->subscriberCount(), 0u);
    old.reset();
    EXPECT_EQ(transition->parentWidget(), &host); // the widget on screen lives on with its holder
    ui::removeFromSuperview(transition);
}

TEST(ContentPageTest, SectionOperations)
{
    PaysheetPage page;
    EXPECT_EQ(page.primaryCTA().buttonText, "Failed");
    EXPECT_EQ(page.primaryCTA().buttonColor, CTAButtonColors::errorRed);
    page.setPrimaryCTA({"Pay", CTAButtonColors::blue, {}});
    EXPECT_EQ(page.primaryCTA().buttonText, "Pay");
    page.primaryButtonState = ButtonStateKey::payNow;
    EXPECT_EQ(page.primaryCTA().buttonText, "Failed");

    const auto S = PaysheetSection::main;
    auto a1 = ui::makeShared<ViewA>();
    auto a2 = ui::makeShared<ViewA>();
    auto b = ui::makeShared<ViewB>();
    page.appendViews({a1, b, a2}, S);
    EXPECT_EQ(page.indexOfView("ViewA", S), 0);
    EXPECT_EQ(page.getView("ViewA", S), a1);
    EXPECT_FALSE(page.hasView("ViewA", PaysheetSection::header));
    EXPECT_FALSE(page.hasView(a1->id(), S)); // instance ids play no part
    EXPECT_FALSE(page.insertView(b, S, 4));   // out of range: refused
    EXPECT_FALSE(page.insertView(b, S, -1));
    EXPECT_EQ(page.removeView(S, 3), nullptr);
    EXPECT_TRUE(page.insertView(b, S, 3));    // count appends
    EXPECT_EQ(page.mainViews().size(), 4u);
    page.removeView(S, QStringLiteral("ViewA"));
    EXPECT_EQ(page.mainViews(), (ContentViews{b, b}));
    EXPECT_EQ(page.removeAllViews(S).size(), 2u);
    EXPECT_TRUE(page.removeAllViews(S).empty());
}

TEST(ContentPageTest, AllContentViewsIsBreadthFirstAndSkipsPlainWidgets)
{
    PaysheetPage page;
    auto a = ui::makeShared<ViewA>();
    auto b = ui::makeShared<ViewB>();
    auto* a1 = new ViewC(1);
    auto* a2 = new ViewB(2);
    auto* a11 = new ViewA(3);
    auto* b1 = new ViewC(4);
    auto* plain = new QWidget;
    auto* hidden = new ViewC(5);
    ui::addSubview(a.get(), a1);
    ui::addSubview(a.get(), a2);
    ui::addSubview(a1, a11);
    ui::addSubview(b.get(), b1);
    ui::addSubview(b.get(), plain);
    ui::addSubview(plain, hidden); // inside a plain widget: not searched
    page.setViews(PaysheetSection::header, {a, b});
    std::vector<ContentView*> order;
    for (const auto& v : page.allContentViews(PaysheetSection::header))
        order.push_back(v.get());
    EXPECT_EQ(order, (std::vector<ContentView*>{a.get(), b.get(), a1, a2, b1, a11}));
    EXPECT_EQ(page.findContentView("ViewC", PaysheetSection::header), a1);
}

TEST(BarHeights, FollowTheLayoutRule)
{
    Paysheet::dropShared();
    struct Case {
        const char* name;
        ContentLayout layout;
        FixedLocation location;
        std::vector<double> heights;
        double expected;
    };
    const Case cases[] = {
        {"header, vertical, empty", ContentLayout::verticallyStacked(), FixedLocation::header, {}, 19.25},
        {"header, vertical", ContentLayout::verticallyStacked(), FixedLocation::header, {10, 30}, 59.25},
        {"header, horizontal", ContentLayout::horizontallyStacked(), FixedLocation::header, {10, 30}, 30},
        {"header, horizontal, short views", ContentLayout::horizontallyStacked(), FixedLocation::header, {5}, 19.25},
        {"footer, vertical", ContentLayout::verticallyStacked(), FixedLocation::footer, {10, 30}, 40},
        {"custom", ContentLayout::custom([](ContentView&) { return 0.0; }), FixedLocation::header, {10, 30}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Paysheet::dropShared();
        auto page = std::make_shared<OtherPage>();
        page->setHeaderLayout(c.layout);
        page->setFooterLayout(c.layout);
        Paysheet::shared().addPage(page);
        Paysheet::presentPage("OtherPage");
        PaysheetHeaderView bar;
        std::vector<std::shared_ptr<ViewA>> views;
        for (double h : c.heights) {
            views.push_back(ui::makeShared<ViewA>(h));
            ui::addSubview(&bar, views.back().get());
        }
        views.empty() ? void() : views.front()->setHidden(true); // hidden views still count
        EXPECT_DOUBLE_EQ(desiredHeaderFooterHeight(c.location, &bar), c.expected);
    }
    Paysheet::dropShared();
    PaysheetFooterView footer;
    EXPECT_DOUBLE_EQ(footer.desiredHeight(), 24);
}

TEST(PaysheetTypes, HeightChangeAndSections)
{
    EXPECT_EQ(heightChange(400, 400), HeightChange::noChange);
    EXPECT_EQ(heightChange(400, 300), HeightChange::shrinking);
    EXPECT_EQ(heightChange(300, 400), HeightChange::growing);
    EXPECT_EQ(heightChange(300, std::nan("")), HeightChange::noChange);
    EXPECT_EQ(paysheetSection("main"), PaysheetSection::main);
    for (const char* bad : {"Main", "", "body"})
        EXPECT_EQ(paysheetSection(bad), std::nullopt) << bad;
    EXPECT_EQ(defaultPresentationMode, PresentationMode::modal);
}

} // namespace

namespace {

TEST(HeaderBar, TheLastProfileBubbleExtendsTheTouchArea)
{
    PaysheetHeaderView header;
    ui::setFrame(&header, QRectF(0, 0, 390, 60));
    const auto bubble = [&](QRectF f) {
        auto* b = new QWidget(&header);
        ui::setTypeName(b, "ProfileImageBubble");
        ui::setFrame(b, f);
        return b;
    };
    EXPECT_TRUE(header.pointInside({10, 10}));
    EXPECT_FALSE(header.pointInside({10, -20}));
    bubble(QRectF(0, -40, 40, 60));      // reaches 40 points above the bar
    bubble(QRectF(300, -30, 40, 50));    // the last one counts
    EXPECT_TRUE(header.pointInside({310, -20}));
    EXPECT_FALSE(header.pointInside({10, -20}));
    EXPECT_FALSE(header.pointInside({200, 100}));
}

} // namespace
