#include "DetailsSupport.h"

#include "platform/json/Document.h"
#include "platform/ui/Screen.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/foundation/Colors.h"

#include <fstream>
#include <sstream>

namespace molvan::test {

Json fixtureJson(const std::string& name)
{
    std::ifstream in(std::string(MOLVAN_FIXTURE_DIR) + "/" + name + ".json");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Json::parse(buffer.str());
}

std::shared_ptr<const UserCheckoutResult> payload(const std::string& fixture, const std::function<void(Json&)>& patch)
{
    Json answer = fixtureJson(fixture);
    answer.erase("sandbox");
    if (patch)
        patch(answer);
    auto decoded = json::Document::decode<UserCheckoutResult>(answer.dump());
    EXPECT_TRUE(decoded.has_value()) << (decoded ? "" : decoded.error()->description());
    if (!decoded)
        return nullptr;
    return std::make_shared<const UserCheckoutResult>(std::move(*decoded));
}

std::shared_ptr<const UserCheckoutResult> firePayload(const std::string& fixture, const std::function<void(Json&)>& patch)
{
    auto result = payload(fixture, patch);
    if (result)
        Events::fire(EventTypeData::gqlPayload{result});
    return result;
}

void DetailsTest::SetUp()
{
    Events::resetForConfiguration();
    Paysheet::dropShared();
    ProfileImageBubble::forgetBuyer();
    std::vector<PaysheetPagePtr> pages;
    for (const char* id : {"HomePage", "ProfilePage", "WebViewPage", "ShippingDetailsPage"})
        pages.push_back(std::make_shared<StubPage>(QString::fromLatin1(id)));
    Paysheet::shared().setPages(std::move(pages));
}

void DetailsTest::TearDown()
{
    Paysheet::dropShared();
    Events::resetForConfiguration();
    ProfileImageBubble::forgetBuyer();
    molvan::Appearance::reset();
    ui::Screen::reset();
}

} // namespace molvan::test
