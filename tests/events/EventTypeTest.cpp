#include "events/EventData.h"
#include "events/EventTypeData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace molvan;

TEST(EventType, RawValuesRoundTripInDeclarationOrder)
{
    ASSERT_EQ(allEventTypes.size(), 35u);
    EXPECT_EQ(allEventTypes.front(), EventType::gqlPayload);
    EXPECT_EQ(allEventTypes.back(), EventType::webviewBackButtonTapped);
    std::set<std::string_view> raws;
    for (std::size_t i = 0; i < allEventTypes.size(); ++i) {
        const EventType kind = allEventTypes[i];
        EXPECT_EQ(ordinal(kind), i);
        EXPECT_FALSE(description(kind).empty()) << rawValue(kind);
        EXPECT_EQ(eventTypeFromRawValue(rawValue(kind)), kind) << rawValue(kind);
        raws.insert(rawValue(kind));
    }
    EXPECT_EQ(raws.size(), 35u);
}

TEST(EventType, FromRawValueIsExact)
{
    struct Case {
        std::string_view raw;
        std::optional<EventType> kind;
    };
    const Case cases[] = {
        {"gqlPayload", EventType::gqlPayload},
        {"GqlPayload", std::nullopt},
        {"", std::nullopt},
        {" gqlPayload", std::nullopt},
        {"gqlPayload ", std::nullopt},
        {"FICentered", EventType::FICentered},
        {"fICentered", std::nullopt},
        {"FISelected", EventType::FISelected},
        {"sdkShutdown", EventType::sdkShutdown},
        {"webviewBackButtonTapped", EventType::webviewBackButtonTapped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventTypeFromRawValue(c.raw), c.kind) << '"' << c.raw << '"';
}

TEST(EventType, DescriptionsKeepTheirExactTexts)
{
    // Texts that look like typos are the system's own and are matched elsewhere as they stand.
    EXPECT_EQ(description(EventType::setNewProfileImage), " Set the profile image view with a new image");
    EXPECT_EQ(description(EventType::uiPageDidChange), "ContentPage did transistion");
    EXPECT_EQ(description(EventType::gqlPayload), "GraphQL Query Payload");
    EXPECT_EQ(description(EventType::sdkShutdown), "The SDK has been shutdown. Do any cleanup work necessary");
    EXPECT_EQ(description(EventType::errorApprovingPayment), "There was an error processing the payment.");
}

TEST(EventTypeData, CaseNamesItsKind)
{
    using D = EventTypeData;
    struct Case {
        EventTypeData data;
        EventType kind;
    };
    const Case cases[] = {
        {D::gqlPayload{std::unexpected(makeError("offline"))}, EventType::gqlPayload},
        {D::uiPageDidChange{}, EventType::uiPageDidChange},
        {D::uiSetCardAsPreferred{.atPosition = 3}, EventType::uiSetCardAsPreferred},
        {D::uiCurrencyConversionChanged{false}, EventType::uiCurrencyConversionChanged},
        {D::openWeb{}, EventType::openWeb},
        {D::sdkApprovePayment{nullptr, makeError("declined")}, EventType::sdkApprovePayment},
        {D::sdkShutdown{}, EventType::sdkShutdown},
        {D::firebaseSetProps{true}, EventType::firebaseSetProps},
        {D::webviewBackButtonTapped{"ProfilePage"}, EventType::webviewBackButtonTapped},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.data.type(), c.kind) << rawValue(c.kind);
        EXPECT_TRUE(c.data.description().starts_with(rawValue(c.kind))) << c.data.description();
    }
}

TEST(EventTypeData, DescriptionShowsTheCaseValues)
{
    using D = EventTypeData;
    EXPECT_EQ(EventTypeData(D::uiSetCardAsPreferred{.atPosition = 2}).description(),
        "uiSetCardAsPreferred(atPosition: 2)");
    EXPECT_EQ(EventTypeData(D::logout{}).description(), "logout");
    EXPECT_EQ(EventTypeData(D::firebaseSetProps{std::unexpected(makeError("no props"))}).description(),
        "firebaseSetProps(failure(Error: no props))");
    EXPECT_EQ(EventTypeData(D::setNewProfileImage{QImage(4, 3, QImage::Format_ARGB32), true}).description(),
        "setNewProfileImage(QImage(4x3), true)");
}

TEST(EventData, RecordWithoutPayload)
{
    const EventData<EventTypeData> withError(EventType::onCancel, makeError("x"));
    EXPECT_FALSE(withError.data.has_value());
    EXPECT_FALSE(withError.isSuccessful());
    const EventData<EventTypeData> full(EventType::onCancel, EventTypeData::onCancel{}, nullptr);
    EXPECT_TRUE(full.data.has_value());
    EXPECT_TRUE(full.isSuccessful());
    static_assert(EventPayload<EventData<EventTypeData>>);
}
