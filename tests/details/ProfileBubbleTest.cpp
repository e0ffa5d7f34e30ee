#include "DetailsSupport.h"

#include "platform/http/HttpTransport.h"
#include "platform/ui/View.h"
#include "ui/details/InitialsImage.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ProfilePictureDownload.h"
#include "ui/foundation/ImageAsset.h"

#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/FakeHttpTransport.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

#include <QBuffer>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <cstdlib>

using namespace molvan;
using namespace molvan::test;

namespace {

std::string png(QSize size, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(size, format);
    picture.fill(format == QImage::Format_Mono ? 1 : QColor(Qt::darkCyan).rgba());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The buyer of the two-addresses fixture with a picture at `url` (or none), and a given name.
std::function<void(Json&)> buyer(std::optional<std::string> url, std::string given = "Ann", std::string family = "Lee")
{
    return [=](Json& answer) {
        Json& user = answer["data"]["user"];
        user["name"] = {{"fullName", given + " " + family}, {"givenName", given}, {"familyName", family}};
        if (url)
            user["profileImage"] = {{"url", {{"href", *url}}}};
        else
            user["profileImage"] = nullptr;
    };
}

class BubbleTest : public DetailsTest {
protected:
    void SetUp() override
    {
        DetailsTest::SetUp();
        bubble = ui::makeShared<ProfileImageBubble>();
        clock.advance(platform::seconds(1)); // the logo's fade
        logo = bubble->image();
    }
    void TearDown() override
    {
        bubble.reset();
        DetailsTest::TearDown();
    }
    // Waits for a picture answer to be decoded and handed back (it comes back through the event loop).
    void settle() { pumpEvents(10); }
    // Shows `window` (200 by 200) with a bar over its lower half and the bubble sitting on the bar's top
    // edge, half above it; returns the bar.
    QWidget* showOnABar(QWidget& window)
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(200, 200);
        auto* bar = new QWidget(&window);
        bar->setGeometry(0, 100, 200, 100);
        bubble->setParent(bar);
        bubble->setGeometry(68, -32, 64, 64);
        bubble->show();
        window.show();
        return bar;
    }

    std::shared_ptr<ProfileImageBubble> bubble;
    QImage logo;
};

TEST(InitialsImage, FirstCharactersOfTheFirstAndLastParts)
{
    const std::pair<QString, QString> cases[] = {
        {"Ann Lee", "AL"},
        {"Mary Ann Lee", "ML"},        // the middle word gives nothing
        {"ann lee", "al"},             // letters unchanged
        {" Lee", "L"},                 // an empty given name
        {"Ann ", "A"},                 // an empty family name
        {"Ann", "A"},
        {"<b>Ann</b> %1", "<%"},       // markup and placeholders are characters like any other
        {QStringLiteral("E\u0301mile Zola"), QStringLiteral("E\u0301Z")}, // a whole grapheme
    };
    for (const auto& [text, initials] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(InitialsImage::initials(text), initials);
    }
    EXPECT_FALSE(InitialsImage::draw(std::nullopt, {64, 64}));
    EXPECT_FALSE(InitialsImage::draw(QStringLiteral("Ann Lee"), {0, 64}));
    const auto drawn = InitialsImage::draw(QStringLiteral("Ann Lee"), {64, 64});
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), QSize(64, 64));
    EXPECT_EQ(drawn->pixelColor(0, 0).alpha(), 0); // clear background
}

TEST_F(BubbleTest, StartsWithTheLogoAndShowsTheBuyersInitialsWithoutAPicture)
{
    EXPECT_FALSE(logo.isNull());
    EXPECT_FALSE(ProfileImageBubble::userImage());
    AnalyticsRecorder analytics;
    BusSpy spy({EventType::uiProfilePicAvailable});
    firePayload("two-addresses", buyer(std::nullopt));

    ASSERT_EQ(spy.count(EventType::uiProfilePicAvailable), 1u);
    ASSERT_TRUE(ProfileImageBubble::userImage());
    EXPECT_EQ(bubble->image().cacheKey(), ProfileImageBubble::userImage()->cacheKey());
    EXPECT_EQ(bubble->image().size(), QSize(64, 64));
    EXPECT_EQ(bubble->contentMode(), ProfileImageBubble::ContentMode::center);
    const auto shown = analytics.named("profile_initials_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].state, "user_profile");
    EXPECT_EQ(shown[0].location.function(), "registerListeners()");
}

// The sheet may build its header after the payload has come (a page built late, a sheet made again):
// the bubble shows the buyer whenever it was made, and the logo is not faded over the buyer.
TEST_F(BubbleTest, ABubbleMadeAfterThePayloadShowsTheBuyerAsOneMadeBefore)
{
    struct Case {
        const char* name;
        bool withPicture;
        bool madeAfter;
    };
    const Case cases[] = {
        {"initials, bubble made before", false, false},
        {"initials, bubble made after", false, true},
        {"picture, bubble made before", true, false},
        {"picture, bubble made after", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bubble.reset();
        ProfileImageBubble::forgetBuyer();
        Events::resetForConfiguration();
        LoopbackServer server;
        server.expect("GET", "/ann.png", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png({48, 48})});
        const auto make = [&] {
            bubble = ui::makeShared<ProfileImageBubble>();
            bubble->resize(64, 64);
        };
        if (!c.madeAfter)
            make();
        firePayload("two-addresses", buyer(c.withPicture ? std::optional(server.url("/ann.png").toString().toStdString()) : std::nullopt));
        if (c.madeAfter)
            make();
        ASSERT_TRUE(pumpUntil([&] { return ProfileImageBubble::userImage().has_value(); }));
        settle();
        clock.advance(platform::seconds(1)); // any fade has ended

        ASSERT_TRUE(ProfileImageBubble::userImage());
        EXPECT_EQ(bubble->image().cacheKey(), ProfileImageBubble::userImage()->cacheKey());
        EXPECT_DOUBLE_EQ(bubble->fadeProgress(), 1.0);
        // What the buyer sees is the buyer alone: the same as the bubble given the buyer's image at once.
        const auto drawn = [&] {
            QImage shot(64, 64, QImage::Format_ARGB32_Premultiplied);
            shot.fill(Qt::transparent);
            bubble->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
            return shot;
        };
        const QImage shown = drawn();
        ProfileImageBubble::setNewImage(QImage(*ProfileImageBubble::userImage()), false);
        EXPECT_EQ(shown, drawn());
    }
}

// One download per buyer, whenever the bubble was made: before the payload (as the sheet makes it) or
// after it, when the bubble finds the payload and then the picture on the bus. The transport records each
// request as it is sent, so a second one could not slip past the count.
TEST_F(BubbleTest, TheBuyersPictureIsAskedForOnceWhetherTheBubbleIsMadeBeforeOrAfterThePayload)
{
    for (const bool madeAfter : {false, true}) {
        SCOPED_TRACE(madeAfter ? "bubble made after the payload" : "bubble made before the payload");
        bubble.reset();
        ProfileImageBubble::forgetBuyer();
        Events::resetForConfiguration();
        FakeHttpTransport transport;
        const std::string picture = png({48, 48});
        transport.setResponder([&](const http::HttpRequest&) { return FakeHttpTransport::answer(200, picture); });
        const auto make = [&] { bubble = ui::makeShared<ProfileImageBubble>(); };
        if (!madeAfter)
            make();
        firePayload("two-addresses", buyer("https://img.example.test/ann.png"));
        if (madeAfter)
            make();
        ASSERT_TRUE(pumpUntil([&] { return ProfileImageBubble::userImage().has_value(); }));
        settle();

        EXPECT_EQ(ProfileImageBubble::userImage()->size(), QSize(48, 48));
        EXPECT_EQ(bubble->image().cacheKey(), ProfileImageBubble::userImage()->cacheKey());
        ASSERT_EQ(transport.requestCount(), 1u);
        EXPECT_EQ(transport.requests()[0].url, QUrl("https://img.example.test/ann.png"));
    }
}

TEST_F(BubbleTest, ABuyerWithoutBothNamePartsKeepsTheLogo)
{
    firePayload("two-addresses", [](Json& answer) {
        answer["data"]["user"]["profileImage"] = nullptr;
        answer["data"]["user"]["name"] = {{"fullName", "Ann"}, {"givenName", "Ann"}};
    });
    EXPECT_FALSE(ProfileImageBubble::userImage());
    EXPECT_EQ(bubble->image().cacheKey(), logo.cacheKey());
}

TEST_F(BubbleTest, DownloadsThePictureWithoutTokensAndShowsIt)
{
    LoopbackServer server;
    server.expect("GET", "/ann.png", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png({48, 48})});
    AnalyticsRecorder analytics;
    LogCapture logs;
    firePayload("two-addresses", buyer(server.url("/ann.png").toString().toStdString()));

    ASSERT_TRUE(pumpUntil([&] { return ProfileImageBubble::userImage().has_value(); }));
    EXPECT_EQ(ProfileImageBubble::userImage()->size(), QSize(48, 48));
    EXPECT_EQ(bubble->image().cacheKey(), ProfileImageBubble::userImage()->cacheKey());
    EXPECT_EQ(bubble->contentMode(), ProfileImageBubble::ContentMode::center);
    EXPECT_TRUE(logs.contains("Downloaded profile pic with response code 200"));
    ASSERT_EQ(analytics.named("profile_image_shown").size(), 1u);
    EXPECT_EQ(analytics.named("profile_image_shown")[0].screen, "review_your_information_screen");
    EXPECT_TRUE(analytics.named("profile_initials_shown").empty());

    ASSERT_EQ(server.requestCount(), 1u);
    const RecordedRequest request = server.requests()[0];
    for (const char* name : {"Authorization", "x-molvan-internal-euat", "Content-Type", "Cookie"})
        EXPECT_FALSE(request.header(name)) << name;
}

// A picture that cannot be had changes nothing: the logo stays, nothing is published, a log line says why.
TEST_F(BubbleTest, APictureThatCannotBeHadLeavesTheLogoAndSaysWhy)
{
    struct Case {
        const char* name;
        ScriptedResponse response;
        std::string url; // empty: the server's
        const char* line;
    };
    const std::string huge(ProfilePictureDownload::maxBodySize + 1024, 'x');
    const Case cases[] = {
        {"plain http to another host", {}, "http://images.example.test/ann.png", "Error downloading the profile pic: invalidClient"},
        {"a file on disk", {}, "file:///etc/passwd", "Error downloading the profile pic: invalidClient"},
        {"an error page", {.status = 404, .headers = {{"Content-Type", "text/html"}}, .body = "<html>Not found</html>"}, "",
            "Downloaded profile pic with response code 404"},
        {"not an image", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = "GIF89a but not really"}, "",
            "Downloaded profile pic with response code 200"},
        {"a body past the cap", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = huge}, "",
            "Error downloading the profile pic: invalidClient"},
        {"more pixels than the limit", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png({5000, 5000}, QImage::Format_Mono)},
            "", "Downloaded profile pic with response code 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileImageBubble::forgetBuyer();
        Events::resetForConfiguration();
        bubble = ui::makeShared<ProfileImageBubble>();
        clock.advance(platform::seconds(1));
        const qint64 before = bubble->image().cacheKey();
        LoopbackServer server;
        if (c.url.empty())
            server.expect("GET", "/ann.png", c.response);
        LogCapture logs;
        BusSpy spy({EventType::uiProfilePicAvailable});
        firePayload("two-addresses", buyer(c.url.empty() ? server.url("/ann.png").toString().toStdString() : c.url));
        ASSERT_TRUE(pumpUntil([&] { return logs.contains(c.line); }));
        settle();
        EXPECT_FALSE(ProfileImageBubble::userImage());
        EXPECT_EQ(bubble->image().cacheKey(), before);
        EXPECT_TRUE(spy.empty());
    }
}

// After a log-out the next buyer is shown, never the previous one: a picture still on its way for the
// previous buyer is dropped when it lands.
TEST_F(BubbleTest, TheNextBuyerNeverSeesThePreviousBuyersPicture)
{
    LoopbackServer server;
    server.expect("GET", "/ann.png", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png({48, 48}), .hold = true});
    server.expect("GET", "/ann.png", {.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png({40, 40})});
    firePayload("two-addresses", buyer(server.url("/ann.png").toString().toStdString()));
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 1; }));

    // Bea logs in; she has no picture: her initials.
    firePayload("two-addresses", buyer(std::nullopt, "Bea", "Kim"));
    ASSERT_TRUE(ProfileImageBubble::userImage());
    const qint64 beasInitials = ProfileImageBubble::userImage()->cacheKey();
    EXPECT_EQ(bubble->image().cacheKey(), beasInitials);

    server.releaseHeld(); // Ann's picture lands late
    settle();
    pumpEvents(20);
    ASSERT_TRUE(ProfileImageBubble::userImage());
    EXPECT_EQ(ProfileImageBubble::userImage()->cacheKey(), beasInitials);
    EXPECT_EQ(bubble->image().cacheKey(), beasInitials);

    // Cid has neither a picture nor both names: the logo, not Bea's initials, and nothing to restore.
    firePayload("two-addresses", [](Json& answer) {
        answer["data"]["user"]["profileImage"] = nullptr;
        answer["data"]["user"]["name"] = {{"fullName", "Cid"}, {"givenName", "Cid"}};
    });
    EXPECT_FALSE(ProfileImageBubble::userImage());
    EXPECT_EQ(bubble->image().size(), logo.size());

    // Ann again, with her picture this time; the checkout's end forgets her.
    firePayload("two-addresses", buyer(server.url("/ann.png").toString().toStdString()));
    ASSERT_TRUE(pumpUntil([&] { return ProfileImageBubble::userImage().has_value(); }));
    EXPECT_EQ(bubble->image().size(), QSize(40, 40));
    Events::fire(EventTypeData::sdkShutdown{});
    EXPECT_FALSE(ProfileImageBubble::userImage());
}

// The log-out itself, before anyone logs in again: the picture goes from the header at once (the
// loading page keeps the header in view) and from userImage, so no restoring caller brings it back.
TEST_F(BubbleTest, ALogOutPutsTheLogoBackAtOnce)
{
    firePayload("two-addresses", buyer(std::nullopt));
    ASSERT_TRUE(ProfileImageBubble::userImage());
    ProfileImageBubble::buyerLoggedOut();
    EXPECT_FALSE(ProfileImageBubble::userImage());
    EXPECT_EQ(bubble->image().cacheKey(), logo.cacheKey());
    EXPECT_DOUBLE_EQ(bubble->fadeProgress(), 1.0);
    // The same buyer logging in again gets the initials again.
    firePayload("two-addresses", buyer(std::nullopt));
    ASSERT_TRUE(ProfileImageBubble::userImage());
    EXPECT_EQ(bubble->image().cacheKey(), ProfileImageBubble::userImage()->cacheKey());
}

TEST_F(BubbleTest, ATapOpensTheProfilePageAndPutsTheBuyerBack)
{
    firePayload("two-addresses", buyer(std::nullopt));
    const qint64 initials = ProfileImageBubble::userImage()->cacheKey();
    struct Case {
        const char* from;
        const char* screen;
    };
    for (const Case c : {Case{"HomePage", "review_your_information_screen"}, Case{"ProfilePage", "user_profile_screen"}}) {
        SCOPED_TRACE(c.from);
        Paysheet::presentPage(c.from);
        ProfileImageBubble::setNewImage(image(ImageAsset::shipping), true);
        AnalyticsRecorder analytics;
        bubble->resize(64, 64);
        QTest::mouseClick(bubble.get(), Qt::LeftButton, {}, QPoint(32, 32));
        EXPECT_EQ(currentPage(), "ProfilePage");
        EXPECT_EQ(bubble->image().cacheKey(), initials);
        const auto taps = analytics.named("profile_picture_tapped");
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps[0].screen, c.screen);
        EXPECT_EQ(taps[0].element, "profile_picture_view");
        EXPECT_EQ(taps[0].location.function(), "setUp()");
    }
}

// The bubble sits on the bar's top edge; the part above the edge is drawn by the overhang, whose mask
// must let through every pixel the round drawing reaches there: the top row and the antialiased rim
// too, at one and at two device pixels a point. On a dark backdrop the window then shows the upper half
// as the bubble draws it.
TEST_F(BubbleTest, ThePartAboveTheBarShowsTheWholeRoundDrawing)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, Qt::black);
    window.setPalette(dark);
    showOnABar(window);
    QWidget* overhang = bubble->overhang();
    ASSERT_NE(overhang, nullptr);
    ASSERT_TRUE(overhang->isVisible());
    ASSERT_EQ(overhang->geometry(), QRect(68, 68, 64, 32));
    const QRegion mask = overhang->mask();
    EXPECT_TRUE(mask.contains(QPoint(32, 0))) << "the top row is cut off";

    for (const double dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        QImage drawn(QSize(64, 64) * dpr, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(dpr);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        bubble->paintBubble(painter);
        painter.end();
        int cut = 0;
        for (int y = 0; y < 32 * dpr; ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0 && !mask.contains(QPoint(int(x / dpr), int(y / dpr))))
                    ++cut;
        EXPECT_EQ(cut, 0) << "painted pixels outside the mask";
    }

    QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    bubble->paintBubble(painter);
    painter.end();
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int unlike = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor a = shown.pixelColor(68 + x, 68 + y);
            const QColor b = drawn.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 || std::abs(a.blue() - b.blue()) > 2)
                ++unlike;
        }
    EXPECT_EQ(unlike, 0) << "pixels above the bar unlike the bubble's drawing";
    bubble->setParent(nullptr);
}

// The overhang's mask is made again only when the bubble's size or its depth above the bar changes: a
// bubble moved deeper or shallower, resized, hidden with its bar and shown again, gets the overhang it
// would get placed there first.
TEST_F(BubbleTest, TheOverhangFollowsTheBubbleAsItMovesAndResizes)
{
    QWidget window;
    QWidget* bar = showOnABar(window);
    struct Place {
        QRect geometry;
        bool barHidden;
    };
    const Place places[] = {
        {{68, -32, 64, 64}, false},
        {{68, -16, 64, 64}, false},
        {{60, -16, 64, 64}, false}, // sideways only: the same mask
        {{68, -32, 64, 64}, true},
        {{68, -32, 64, 64}, false},
        {{76, -24, 48, 48}, false},
        {{76, 0, 48, 48}, false}, // wholly inside the bar
        {{68, -40, 64, 64}, false},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.geometry.y() << " " << place.geometry.width() << (place.barHidden ? " hidden" : ""));
        bar->setHidden(place.barHidden);
        bubble->setGeometry(place.geometry);
        QWidget* overhang = bubble->overhang();
        ASSERT_NE(overhang, nullptr);
        const int above = -place.geometry.y();
        if (place.barHidden || above <= 0) {
            EXPECT_FALSE(overhang->isVisible());
            continue;
        }
        EXPECT_TRUE(overhang->isVisible());
        EXPECT_EQ(overhang->geometry(), QRect(place.geometry.x(), 100 - above, place.geometry.width(), above));
        // The round part of the rows above the bar, centred on the bubble.
        const QRegion mask = overhang->mask();
        const QRect reach = mask.boundingRect();
        EXPECT_EQ(reach.top(), 0);
        EXPECT_EQ(reach.height(), above);
        EXPECT_EQ(reach.left(), place.geometry.width() - 1 - reach.right());
        EXPECT_TRUE(mask.contains(QPoint(place.geometry.width() / 2, 0)));
        EXPECT_FALSE(mask.contains(QPoint(0, 0))) << "the corner lies outside the round drawing";
    }
    bubble->setParent(nullptr);
}

TEST_F(BubbleTest, SmallImagesAreCentredAndLargerOnesFitted)
{
    const std::pair<QSize, ProfileImageBubble::ContentMode> cases[] = {
        {{64, 64}, ProfileImageBubble::ContentMode::center},
        {{24, 24}, ProfileImageBubble::ContentMode::center},
        {{65, 10}, ProfileImageBubble::ContentMode::scaleAspectFit},
        {{10, 200}, ProfileImageBubble::ContentMode::scaleAspectFit},
    };
    for (const auto& [size, mode] : cases) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ProfileImageBubble::setNewImage(picture, true);
        EXPECT_EQ(bubble->contentMode(), mode) << size.width() << "x" << size.height();
    }
}

TEST_F(BubbleTest, TheFadeRunsOnTheClockAndTheNewImageIsThereAtOnce)
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ProfileImageBubble::setNewImage(picture, true);
    EXPECT_EQ(bubble->image().cacheKey(), picture.cacheKey());
    EXPECT_DOUBLE_EQ(bubble->fadeProgress(), 0.0);
    clock.advance(platform::seconds(0.35));
    EXPECT_GT(bubble->fadeProgress(), 0.0);
    EXPECT_LT(bubble->fadeProgress(), 1.0);
    clock.advance(platform::seconds(0.4));
    EXPECT_DOUBLE_EQ(bubble->fadeProgress(), 1.0);
    // Round: the corner is not painted, the centre is.
    const QImage shot = bubble->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(32, 32), QColor(Qt::red));
}

} // namespace
