#include "lifecycle/steps/startup/ConfigureUIStep.h"

#include "LifecycleFixture.h"
#include "config/BrandedBackgroundCheckoutConfig.h"

#include <QBuffer>

#include <thread>

using namespace molvan;
using namespace molvan::test;

namespace {

struct FakeBranded final : BrandedBackgroundCheckoutConfig {
    std::optional<QImage> image;
    std::optional<QUrl> url;
    std::optional<QImage> placeholder;
    std::optional<QImage> brandedBackgroundImage() const override { return image; }
    void setBrandedBackgroundImage(std::optional<QImage> i) override { image = std::move(i); }
    std::optional<QUrl> brandedBackgroundImageURL() const override { return url; }
    std::optional<QImage> brandedBackgroundImageURLPlaceholder() const override { return placeholder; }
};

QImage solid(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ConfigureUIStepTest : public LifecycleFixture {
protected:
    std::shared_ptr<FakeBranded> branded = std::make_shared<FakeBranded>();
    std::shared_ptr<FakeExtendedConfig> config;
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        sheet->branded = true;
    }
    void useBranded()
    {
        config = useExtendedConfig();
        config->branded = branded;
    }
};

} // namespace

TEST_F(ConfigureUIStepTest, APlainConfigurationCompletesBeforeTheStepReturns)
{
    usePlainConfig();
    auto outcome = runStep<ConfigureUIStep>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_TRUE(requests->fetches.empty());
    EXPECT_TRUE(sheet->backgroundImages.empty());
}

TEST_F(ConfigureUIStepTest, TheHostAdjustsThePagesAndAGivenImageIsUsedAtOnce)
{
    useBranded();
    bool configured = false;
    config->configureViewValue = [&](Paysheet&) { configured = true; };
    branded->image = solid(Qt::red);
    auto outcome = runStep<ConfigureUIStep>();
    EXPECT_TRUE(configured);
    EXPECT_TRUE(outcome->completed);
    EXPECT_TRUE(requests->fetches.empty());
    ASSERT_EQ(sheet->backgroundImages.size(), 1u);
    EXPECT_EQ(sheet->backgroundImages[0]->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ConfigureUIStepTest, NothingToApplyCompletesAtOnce)
{
    struct Case {
        const char* name;
        bool withBranded;
        std::optional<QUrl> url;
        std::optional<QImage> placeholder;
    };
    const Case cases[] = {
        {"no branded configuration", false, std::nullopt, std::nullopt},
        {"neither image nor address", true, std::nullopt, std::nullopt},
        {"address without placeholder", true, QUrl("https://cdn.example/bg.png"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config = useExtendedConfig();
        branded->url = c.url;
        branded->placeholder = c.placeholder;
        config->branded = c.withBranded ? branded : nullptr;
        EXPECT_TRUE(runStep<ConfigureUIStep>()->completed);
    }
    EXPECT_TRUE(requests->fetches.empty());
}

TEST_F(ConfigureUIStepTest, TheStepWaitsForTheDownloadAndFallsBackToThePlaceholder)
{
    struct Case {
        const char* name;
        Result<QByteArray> answer;
        QColor expected;
        bool reported;
    };
    const Case cases[] = {
        {"image", png(solid(Qt::green)), Qt::green, false},
        {"not an image", QByteArray("<html>503</html>"), Qt::blue, false},
        {"no data", QByteArray(), Qt::blue, false},
        {"transport error", std::unexpected(makeError("timed out")), Qt::blue, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        requests->fetches.clear();
        sheet->backgroundImages.clear();
        tracking->clear();
        useBranded();
        branded->image = std::nullopt;
        branded->url = QUrl("https://cdn.example/bg.png");
        branded->placeholder = solid(Qt::blue);
        auto outcome = runStep<ConfigureUIStep>();
        EXPECT_FALSE(outcome->completed);
        ASSERT_EQ(requests->fetches.size(), 1u);
        EXPECT_EQ(requests->fetches[0].url, QUrl("https://cdn.example/bg.png"));
        std::thread network([&] { requests->fetches[0].done(c.answer); });
        network.join();
        ASSERT_TRUE(pumpUntil([&] { return outcome->completed; }));
        ASSERT_EQ(sheet->backgroundImages.size(), 1u);
        EXPECT_EQ(sheet->backgroundImages[0]->pixelColor(0, 0), c.expected);
        EXPECT_EQ(tracking->withMethod("network").size(), c.reported ? 1u : 0u);
    }
}

TEST_F(ConfigureUIStepTest, WithoutASharedBrandedConfigurationTheDownloadStillEndsTheStep)
{
    sheet->branded = false;
    useBranded();
    branded->url = QUrl("https://cdn.example/bg.png");
    branded->placeholder = solid(Qt::blue);
    auto outcome = runStep<ConfigureUIStep>();
    requests->fetches.at(0).done(png(solid(Qt::green)));
    EXPECT_TRUE(outcome->completed);
    EXPECT_TRUE(sheet->backgroundImages.empty());
}
