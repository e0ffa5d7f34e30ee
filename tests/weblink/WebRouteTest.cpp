#include "config/WebRoute.h"
#include "weblink/web/MolvanLinks.h"

#include <gtest/gtest.h>

using namespace molvan;

TEST(WebRoute, AlertsDescriptionsAndEquality)
{
    struct Case {
        WebRoute route;
        bool alert;
        std::string description;
    };
    const std::vector<Case> cases{
        {WebRoute::custom(QUrl("https://shop.example/cart?euat=1#secret-token")), true, "custom(url: https://shop.example/cart)"},
        {WebRoute::fallback(FallbackType::eligibilityFailure), false, "fallback(type: eligibilityFailure)"},
        {WebRoute::addCard(), true, "addCard"},
        {WebRoute::addShippingAddress(), true, "addShippingAddress"},
        {WebRoute::paymentMethodRights(), false, "paymentMethodRights"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.route.shouldShowAlert(), c.alert) << c.description;
        EXPECT_EQ(c.route.description(), c.description);
    }
    EXPECT_EQ(WebRoute::fallback(FallbackType::norvikWeb), WebRoute::fallback(FallbackType::norvikWeb));
    EXPECT_FALSE(WebRoute::fallback(FallbackType::norvikWeb) == WebRoute::fallback(FallbackType::unsupportedFlow));
    EXPECT_FALSE(WebRoute::custom(QUrl("https://a.example")) == WebRoute::custom(QUrl("https://b.example")));
    EXPECT_FALSE(WebRoute::addCard() == WebRoute::addShippingAddress());
}

TEST(MolvanLinks, AreHttpsPagesOfTheWebHost)
{
    const std::vector<std::pair<MolvanLinks, QString>> paths{{MolvanLinks::policies, "/webapps/mpp/popup/about-payment-methods"},
        {MolvanLinks::privacy, "/webapps/mpp/ua/privacy-full"}, {MolvanLinks::terms, "/webapps/mpp/ua/legalhub-full"}};
    for (const auto& [link, path] : paths) {
        auto address = linkURL(link);
        ASSERT_TRUE(address) << path.toStdString();
        EXPECT_EQ(address->scheme(), "https");
        EXPECT_EQ(address->path(), path);
    }
    EXPECT_EQ(static_cast<int>(MolvanLinks::terms), 2);
}
