// The profile page's links open in the sheet's own web view page: real Qt WebEngine against the
// sandbox's legal pages, reached and left by taps.
#include "core/SandboxServer.h"
#include "events/Events.h"
#include "platform/web/WebView.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/SheetFixture.h"
#include "support/WebPage.h"
#include "ui/details/ProfileLinkView.h"
#include "ui/details/ProfileView.h"
#include "ui/foundation/Colors.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/WebView.h"
#include "weblink/web/MolvanLinks.h"

#include <gtest/gtest.h>

using namespace molvan;

namespace {

using namespace std::chrono_literals;

#ifdef MOLVAN_HAVE_WEBENGINE

class ProfileLinkPageTest : public test::SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        auto started = sandbox::SandboxServer::start({});
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
        const std::string base = server->url();
        WebView::setLinkAddresses([base](MolvanLinks link) {
            const char* name = link == MolvanLinks::policies ? "policies" : link == MolvanLinks::privacy ? "privacy" : "terms";
            return std::optional<QUrl>(QUrl(QString::fromStdString(base + "/legal/" + name)));
        });
        openSheet();
        show("HomePage");
        show("ProfilePage");
    }
    void TearDown() override
    {
        WebView::setLinkAddresses({});
        SheetFixture::TearDown();
        test::pumpEvents();
        if (server)
            server->stop();
    }

    // The web page the sheet's web view page shows, once it has loaded the legal page `name`.
    platform::WebView* pageShowing(const QString& name)
    {
        platform::WebView* view = nullptr;
        test::pumpUntil([&] {
            clock.advance(platform::seconds(0.05));
            view = test::shownWebView(find("WebView"));
            return view != nullptr;
        }, 20s);
        if (!view)
            return nullptr;
        const bool loaded = test::waitForPage(view, [&](const QUrl& url) { return url.path() == "/legal/" + name; });
        return loaded ? view : nullptr;
    }

    QString currentPage() const { return Paysheet::shared().currentPage()->id(); }

    std::unique_ptr<sandbox::SandboxServer> server;
};

TEST_F(ProfileLinkPageTest, ALinkOpensInTheSheetAndBackWalksItsHistoryThenReturnsToTheProfile)
{
    auto* profile = static_cast<ProfileView*>(find("ProfileView"));
    ASSERT_NE(profile, nullptr);
    tap(profile->privacyLinkView()->gestureLayer());
    settle();
    EXPECT_EQ(currentPage(), "WebViewPage");
    platform::WebView* view = pageShowing("privacy");
    ASSERT_NE(view, nullptr);
    // The page fills the sheet below its back button.
    const QWidget* web = find("WebView");
    EXPECT_GT(web->height(), 500);

    // A link in the page leads on; the sheet's back button walks back through it first.
    ASSERT_TRUE(test::tapInPage(view, "next", [&] { return view->url().path() == "/legal/terms"; }));
    ASSERT_NE(pageShowing("terms"), nullptr);
    tap(find("BackAction"));
    ASSERT_NE(pageShowing("privacy"), nullptr);
    EXPECT_EQ(currentPage(), "WebViewPage");

    // Nothing left to go back to: the profile page again, and the web page is let go.
    tap(find("BackAction"));
    settle();
    EXPECT_EQ(currentPage(), "ProfilePage");
    EXPECT_EQ(test::shownWebView(hostWidget.get()), nullptr);

    // Another link starts afresh: its back button returns to the profile at once.
    tap(static_cast<ProfileView*>(find("ProfileView"))->termsLinkView()->gestureLayer());
    settle();
    ASSERT_NE(pageShowing("terms"), nullptr);
    tap(find("BackAction"));
    settle();
    EXPECT_EQ(currentPage(), "ProfilePage");
}

// The engine wants every page gone before the process ends; the sheet's close takes the page of a link
// the buyer was still reading, whether the web view page shows or was left for another.
TEST_F(ProfileLinkPageTest, TheLinksPageGoesWhenTheSheetCloses)
{
    for (const bool leftForHome : {false, true}) {
        SCOPED_TRACE(leftForHome ? "after leaving for the home page" : "on the web view page");
        if (!sheet) {
            openSheet();
            show("HomePage");
            show("ProfilePage");
        }
        tap(static_cast<ProfileView*>(find("ProfileView"))->privacyLinkView()->gestureLayer());
        settle();
        ASSERT_NE(pageShowing("privacy"), nullptr);
        EXPECT_EQ(platform::WebView::livePages(), 1);
        if (leftForHome)
            show("HomePage");
        closeSheet();
        test::pumpEvents();
        EXPECT_EQ(platform::WebView::livePages(), 0);
    }
}

TEST_F(ProfileLinkPageTest, OnlyHttpsOrLoopbackAddressesLoad)
{
    tap(static_cast<ProfileView*>(find("ProfileView"))->policiesLinkView()->gestureLayer());
    settle();
    platform::WebView* view = pageShowing("policies");
    ASSERT_NE(view, nullptr);
    // Links in the page to plain http elsewhere or to a local file are not followed.
    for (const char* refused : {"plainWeb", "localFile"}) {
        test::tapInPage(view, refused, [] { return false; }, 3);
        EXPECT_EQ(view->url().path(), "/legal/policies") << refused;
    }
    auto* web = static_cast<WebView*>(find("WebView"));
    ASSERT_NE(web, nullptr);
    for (const char* refused : {"http://molvan.example/legal", "file:///etc/hostname", "javascript:alert(1)", "zeverovu://molvanxo"})
        EXPECT_FALSE(web->load(QUrl(refused))) << refused;
    EXPECT_TRUE(web->load(QUrl("https://www.molvan.com/legal")));
}

TEST_F(ProfileLinkPageTest, TheWebViewPageTakesTheSheetsLightOrDarkLook)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        Appearance::set(style);
        closeSheet();
        Paysheet::dropShared();
        Events::resetForConfiguration();
        openSheet();
        show("HomePage");
        show("ProfilePage");
        tap(static_cast<ProfileView*>(find("ProfileView"))->privacyLinkView()->gestureLayer());
        settle();
        platform::WebView* page = pageShowing("privacy");
        ASSERT_NE(page, nullptr);
        settle();
        // The page is asked for the sheet's look and has the sheet's background.
        const QColor sheetColor = colorOf(ColorType::systemBackground);
        const auto background = test::evaluateInPage(page, QStringLiteral("getComputedStyle(document.body).backgroundColor"));
        ASSERT_TRUE(background);
        EXPECT_EQ(background->toString().toStdString(),
            QStringLiteral("rgb(%1, %2, %3)").arg(sheetColor.red()).arg(sheetColor.green()).arg(sheetColor.blue()).toStdString());
        // The engine draws its frames on its own schedule.
        test::pumpUntil([] { return false; }, 500ms);
        test::saveScreenshot(hostWidget.get(), style == InterfaceStyle::light ? "page-WebViewPage-link-light" : "page-WebViewPage-link-dark");
    }
}

#endif

} // namespace
