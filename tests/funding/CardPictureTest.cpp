// Card pictures fetched from the sandbox through the image cache: shown when they arrive, kept on disk
// under a hash, fetched without any of the session's headers, and refused with a clear line when the
// answer is not a picture we take. Ends with the carousel's screenshots in light and dark.
#include "FundingFixtures.h"

#include "core/SandboxServer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselImageCache.h"
#include "ui/funding/CarouselView.h"
#include "ui/funding/FundingInstrumentDescriptionView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace molvan {
namespace {

using namespace std::chrono_literals;

class CardPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetBus();
        auto started = sandbox::SandboxServer::start({});
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
        if (auto folder = CarouselImageCache::folder())
            QDir(*folder).removeRecursively();
    }
    void TearDown() override
    {
        test::resetBus();
        test::pumpEvents();
        if (server)
            server->stop();
    }

    std::vector<nlohmann::json> pictureRequests() const
    {
        std::vector<nlohmann::json> out;
        for (const auto& entry : server->state().requests())
            if (entry.value("path", std::string()).starts_with("/images/"))
                out.push_back(entry);
        return out;
    }

    // One picture asked for and waited for; it counts as unanswered until its answer, and not after it,
    // whatever the answer was.
    QImage load(const QUrl& url)
    {
        std::optional<QImage> got;
        CarouselImageCache::picture(url, [&](QImage picture) { got = std::move(picture); });
        EXPECT_EQ(CarouselImageCache::unanswered(), 1);
        EXPECT_TRUE(test::pumpUntil([&] { return got.has_value(); }, 10s));
        EXPECT_TRUE(test::pumpUntil([] { return CarouselImageCache::unanswered() == 0; }, 10s));
        return got.value_or(QImage());
    }

    std::unique_ptr<sandbox::SandboxServer> server;
};

TEST_F(CardPictureTest, APictureIsFetchedOnceWithoutSessionHeadersAndKeptUnderAHash)
{
    const QUrl url(QString::fromStdString(server->url()) + "/images/card-night.png?size=large");
    const QImage first = load(url);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(FIModel::isDark(first));
    auto requests = pictureRequests();
    ASSERT_EQ(requests.size(), 1u);
    for (const auto& field : requests[0]["headers"]) {
        const std::string name = QString::fromStdString(field[0].get<std::string>()).toLower().toStdString();
        EXPECT_NE(name, "x-molvan-internal-euat");
        EXPECT_NE(name, "molvan-client-context");
        EXPECT_NE(name, "authorization");
        EXPECT_NE(name, "cookie");
        EXPECT_FALSE(name.starts_with("x-app-"));
    }
    // On disk under the hash of the address: nothing of the address in the name, inside the folder.
    const auto file = CarouselImageCache::fileFor(url);
    ASSERT_TRUE(file);
    EXPECT_TRUE(QFileInfo::exists(*file));
    EXPECT_FALSE(QFileInfo(*file).fileName().contains("card"));
    EXPECT_TRUE(CarouselImageRetriever::retrieveImages(url));

    // The second time it comes from the cache.
    EXPECT_EQ(load(url).size(), first.size());
    EXPECT_EQ(pictureRequests().size(), 1u);

    // Removal stays inside the cache folder.
    EXPECT_FALSE(CarouselImageRemover::removeImage(QUrl::fromLocalFile(QDir::tempPath() + "/elsewhere.png")));
    EXPECT_TRUE(CarouselImageRemover::removeImage(url));
    EXPECT_FALSE(CarouselImageRetriever::retrieveImages(url));
}

TEST_F(CardPictureTest, AnswersThatAreNoPictureWeTakeLeaveTheDefaultPictureWithAClearLine)
{
    const std::string base = server->url();
    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> fault; // injected for the picture's path
        const char* logLine;
        bool sent;
    };
    const std::vector<Case> cases{
        {"plain http elsewhere", "http://images.example.test/cards/visa.png", std::nullopt, "refused address", false},
        {"a file", "file:///etc/passwd", std::nullopt, "refused address", false},
        {"404", base + "/images/card-sand.png", R"({"path": "/images/card-sand.png", "status": 404})", "HTTP status 404", true},
        {"missing", base + "/images/no-such-card.png", std::nullopt, "HTTP status 404", true},
        {"50 MB", base + "/images/oversized.png", std::nullopt, "download failed", true},
        {"text labelled as a picture", base + "/images/not-an-image.png", std::nullopt, "not an image", true},
        {"broken picture bytes", base + "/images/broken.png", std::nullopt, "not an image", true},
        {"JSON answer", base + "/images/card-night.png", R"({"path": "/images/card-night.png", "status": 200, "body": "{}"})",
            "is not an image", true},
        {"dropped connection", base + "/images/card-sand.png", R"({"path": "/images/card-sand.png", "drop": true})", "download failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a checkout of its own: a session asks for a picture once, whatever the answer.
        test::resetBus();
        server->state().clearRequests();
        if (c.fault) {
            std::string error;
            auto fault = sandbox::Fault::fromJson(nlohmann::json::parse(*c.fault), error);
            ASSERT_TRUE(fault) << error;
            server->state().addFault(*fault);
        }
        test::LogCapture logs;
        EXPECT_TRUE(load(QUrl(QString::fromStdString(c.url))).isNull());
        EXPECT_TRUE(logs.contains(c.logLine)) << c.logLine;
        EXPECT_TRUE(logs.contains("the card keeps its default picture"));
        EXPECT_EQ(!pictureRequests().empty(), c.sent);
        EXPECT_FALSE(CarouselImageRetriever::retrieveImages(QUrl(QString::fromStdString(c.url))));
    }
}

std::string fixtureImage(const char* name)
{
    QFile file(QStringLiteral(MOLVAN_SANDBOX_FIXTURE_DIR "/images/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// However often a checkout asks for its card pictures (the payload fired again, a second carousel, a
// picture that failed asked again), each is requested once, and every card waiting for it gets it.
TEST_F(CardPictureTest, ACheckoutRequestsEachPictureOnceAndEveryCardWaitingGetsIt)
{
    enum class Road { payloadAgain, secondCarousel, afterAFailure };
    struct Case {
        const char* name;
        Road road;
    };
    const Case cases[] = {
        {"the payload fired again while the pictures are on their way", Road::payloadAgain},
        {"a second carousel made while the pictures are on their way", Road::secondCarousel},
        {"the payload fired again after the pictures failed", Road::afterAFailure},
    };
    const char* const paths[] = {"/images/card-night.png", "/images/card-sand.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetBus();
        if (auto folder = CarouselImageCache::folder())
            QDir(*folder).removeRecursively();
        test::LoopbackServer pictures;
        pictures.tolerateUnexpected(); // counted below
        const bool fails = c.road == Road::afterAFailure;
        for (const char* path : paths) {
            const std::string name = QString::fromLatin1(path).section('/', -1).toStdString();
            pictures.expect("GET", path,
                fails ? test::ScriptedResponse{.status = 404, .headers = {{"Content-Type", "text/plain"}}, .body = "gone"}
                      : test::ScriptedResponse{.status = 200, .headers = {{"Content-Type", "image/png"}},
                            .body = fixtureImage(name.c_str()), .hold = true});
        }
        const std::string base = "http://127.0.0.1:" + std::to_string(pictures.port());
        const auto asked = [&](const char* path) {
            const auto all = pictures.requests();
            return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; });
        };

        QWidget window;
        auto* first = new CarouselView(&window);
        test::LogCapture logs;
        test::firePayload("carousel-cards", base);
        ASSERT_TRUE(test::pumpUntil([&] { return pictures.requestCount() == 2; }, 10s));
        if (fails) {
            ASSERT_TRUE(test::pumpUntil([&] { return logs.contains("HTTP status 404"); }, 10s));
        }
        CarouselView* second = nullptr;
        if (c.road == Road::secondCarousel)
            second = new CarouselView(&window);
        else
            test::firePayload("carousel-cards", base);
        test::pumpEvents(20);
        pictures.releaseHeld();

        std::vector<CarouselView*> carousels{first};
        if (second)
            carousels.push_back(second);
        for (CarouselView* carousel : carousels) {
            const auto& cards = carousel->datasource()->fiList();
            ASSERT_GT(cards.size(), 4u);
            if (fails) {
                test::pumpEvents(20);
                EXPECT_FALSE(cards[3]->showsDownloadedPicture());
            } else {
                EXPECT_TRUE(test::pumpUntil([&] {
                    return cards[3]->showsDownloadedPicture() && cards[4]->showsDownloadedPicture();
                }, 10s));
            }
        }
        for (const char* path : paths)
            EXPECT_EQ(asked(path), 1) << path;
        EXPECT_TRUE(pictures.unexpectedRequests().empty());
    }
}

TEST_F(CardPictureTest, TheCacheReportsAFolderItCannotMakeAsAFileError)
{
    const auto folder = CarouselImageCache::folder();
    ASSERT_TRUE(folder);
    QDir().mkpath(QFileInfo(*folder).path());
    QFile blocker(*folder); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    test::LogCapture logs;
    EXPECT_FALSE(CarouselImageCacher::cacheImage("bytes", QUrl("https://images.example.test/a.png")));
    EXPECT_TRUE(logs.contains("Card picture cache: the folder cannot be made"));
    EXPECT_FALSE(logs.contains("NETWORK ERROR"));
    QFile::remove(*folder);
}

// The carousel on screen as a buyer sees it: a dark downloaded picture (Visa), a light one (Mastercard),
// the kinds' own pictures, in light and in dark.
TEST_F(CardPictureTest, TheCarouselShowsDownloadedPicturesInLightAndDark)
{
    test::firePayload("carousel-cards", server->url());
    QWidget window;
    window.setObjectName("HostWindow");
    window.resize(390, 844);
    auto* carousel = new CarouselView(&window);
    auto* notice = new FundingInstrumentDescriptionView(&window);
    ui::setFrame(carousel, QRectF(0, 320, 390, carousel->desiredHeight()));
    window.show();
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto& cards = carousel->datasource()->fiList();
        return cards.size() > 4 && cards[3]->showsDownloadedPicture() && cards[4]->showsDownloadedPicture();
    }, 10s));
    const auto& cards = carousel->datasource()->fiList();
    EXPECT_TRUE(cards[3]->isBackgroundDark());  // the night picture
    EXPECT_FALSE(cards[4]->isBackgroundDark()); // the sand picture
    EXPECT_FALSE(cards[5]->showsDownloadedPicture()); // no picture address: the network's own

    ui::CollectionView* strip = carousel->collectionView();
    for (InterfaceStyle style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        Appearance::set(style);
        const bool dark = style == InterfaceStyle::dark;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, dark ? darkPanelColor() : QColor(Qt::white));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        const QString suffix = dark ? "dark" : "light";
        // The dark Visa picture in the middle, the light Mastercard one beside it.
        strip->scrollToItem(3, false);
        carousel->reload();
        ui::setFrame(notice, QRectF(16, 320 + carousel->desiredHeight(), 358, 60));
        test::pumpEvents();
        auto* visa = static_cast<CarouselCell*>(strip->cellForItem(3));
        ASSERT_NE(visa, nullptr);
        EXPECT_EQ(visa->cardImage()->image(), cards[3]->image());
        test::saveScreenshot(&window, "funding-carousel-dark-picture-" + suffix);
        strip->scrollToItem(0, false);
        carousel->reload();
        test::pumpEvents();
        test::saveScreenshot(&window, "funding-carousel-bank-" + suffix);
        strip->scrollToItem(7, false);
        carousel->reload();
        test::pumpEvents();
        test::saveScreenshot(&window, "funding-carousel-add-card-" + suffix);
    }
    Appearance::reset();
}

} // namespace
} // namespace molvan
