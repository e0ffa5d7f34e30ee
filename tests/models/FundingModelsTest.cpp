#include "ModelTestSupport.h"

#include "models/funding/FundingOption.h"

using namespace molvan;
using namespace molvan::test;

TEST(AmountModel, DecodingRejectsWrongKinds)
{
    expectRejected<Amount>({
        {"not an object", R"([])", Kind::typeMismatch, ""},
        {"code as number", R"({"currencyCode": 840})", Kind::typeMismatch, "currencyCode"},
        {"value as number", R"({"currencyValue": 12.5})", Kind::typeMismatch, "currencyValue"},
    });
    expectRejected<GQLAmounts>({
        {"tax as text", R"({"tax": "2.00"})", Kind::typeMismatch, "tax"},
        {"bad inner amount", R"({"total": {"currencyFormat": true}})", Kind::typeMismatch, "total.currencyFormat"},
    });
}

TEST(AmountModel, EmptinessAndEquality)
{
    const auto empty = decodeOk<Amount>(R"({"currencyCode": null, "other": 1})");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty, Amount::empty());

    const auto emptyText = decodeOk<Amount>(R"({"currencyValue": ""})");
    EXPECT_FALSE(emptyText.isEmpty());
    EXPECT_NE(emptyText, Amount::empty());

    const auto onlyIso = decodeOk<Amount>(R"({"currencyFormatSymbolISOCurrency": "$1.00 USD"})");
    EXPECT_FALSE(onlyIso.isEmpty());
    EXPECT_EQ(onlyIso.currencyFormatSymbolISOCurrency(), "$1.00 USD");
    EXPECT_FALSE(onlyIso.currencyCode());

    EXPECT_NE(decodeOk<Amount>(R"({"currencySymbol": ""})"), decodeOk<Amount>(R"({})"));

    const auto amounts = decodeOk<GQLAmounts>(R"({"tax": {"currencyCode": "USD"}, "total": null})");
    EXPECT_TRUE(amounts.tax());
    EXPECT_FALSE(amounts.total());
    EXPECT_FALSE(amounts.handlingFee());
}

TEST(CurrencyConversionModel, DefaultsAndMapping)
{
    const auto empty = decodeOk<CurrencyConversion>("{}");
    EXPECT_TRUE(empty.from().isEmpty());
    EXPECT_TRUE(empty.to().isEmpty());
    EXPECT_TRUE(empty.converted().isEmpty());
    EXPECT_EQ(empty.type(), CurrencyConversionType::provider);
    EXPECT_FALSE(empty.canChangeConversionType());
    EXPECT_FALSE(empty.feeRate());
    EXPECT_FALSE(empty.spread());
    EXPECT_FALSE(empty.rate());

    EXPECT_EQ(decodeOk<CurrencyConversion>(R"({"type": "VENDOR"})").type(), CurrencyConversionType::vendor);
    EXPECT_EQ(decodeOk<CurrencyConversion>(R"({"type": null, "canChangeConversionType": null})").type(),
        CurrencyConversionType::provider);
    // The default is stored, so a missing type and "MOLVAN" compare equal; so do {} and a missing amount.
    EXPECT_EQ(decodeOk<CurrencyConversion>(R"({"type": "MOLVAN", "from": {"currencyCode": null}})"), empty);
    EXPECT_NE(decodeOk<CurrencyConversion>(R"({"spread": ""})"), empty);
}

TEST(CurrencyConversionModel, DecodingRejections)
{
    expectRejected<CurrencyConversion>({
        {"lower-case type", R"({"type": "vendor"})", Kind::dataCorrupted, "type"},
        {"type as number", R"({"type": 1})", Kind::typeMismatch, "type"},
        {"flag as number", R"({"canChangeConversionType": 1})", Kind::typeMismatch, "canChangeConversionType"},
        {"flag as text", R"({"canChangeConversionType": "true"})", Kind::typeMismatch, "canChangeConversionType"},
        {"rate as number", R"({"rate": 0.9})", Kind::typeMismatch, "rate"},
        {"from as list", R"({"from": []})", Kind::typeMismatch, "from"},
        // Read order: "from" before "type".
        {"first failure wins", R"({"type": "X", "from": 3})", Kind::typeMismatch, "from"},
    });
}

TEST(FundingInstrumentModel, LenientKindsAndDefaults)
{
    const auto empty = decodeOk<FundingInstrument>("{}");
    EXPECT_FALSE(empty.type());
    EXPECT_FALSE(empty.subType());
    EXPECT_FALSE(empty.imageURL());
    EXPECT_FALSE(empty.isPreferred());

    struct Kinds {
        const char* json;
        std::optional<FundingInstrumentType> type;
        std::optional<FundingInstrumentSubType> subType;
    };
    const Kinds table[] = {
        {R"({"type": "MOLVAN_BALANCE", "instrumentSubType": "MOLVAN"})", FundingInstrumentType::providerBalance,
            FundingInstrumentSubType::provider},
        {R"({"type": "MOLVAN_CREDIT", "instrumentSubType": "UNKNOWN"})", FundingInstrumentType::providerCredit,
            FundingInstrumentSubType::unknown},
        {R"({"type": "credit_card", "instrumentSubType": "credit"})", std::nullopt, std::nullopt},
        {R"({"type": "", "instrumentSubType": "SOMETHING_NEW"})", std::nullopt, std::nullopt},
        {R"({"type": "PRIVATE_LABEL_CREDIT_CARD", "instrumentSubType": "MERCHANT_SPECIFIC_BALANCE"})",
            FundingInstrumentType::privateLabelCreditCard, FundingInstrumentSubType::merchantSpecific},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.json);
        const auto instrument = decodeOk<FundingInstrument>(row.json);
        EXPECT_EQ(instrument.type(), row.type);
        EXPECT_EQ(instrument.subType(), row.subType);
    }
    // Unknown kinds both read as absent, so they compare equal; the preferred mark does not.
    EXPECT_EQ(decodeOk<FundingInstrument>(R"({"type": "A"})"), decodeOk<FundingInstrument>(R"({"type": "B"})"));
    EXPECT_NE(decodeOk<FundingInstrument>(R"({"isPreferred": true})"), empty);
}

TEST(FundingInstrumentModel, ImageURL)
{
    struct Row {
        const char* image;
        std::optional<std::string> url;
    };
    const Row table[] = {
        {"null", std::nullopt},
        {"{}", std::nullopt},
        {R"({"url": null})", std::nullopt},
        {R"({"url": {}})", std::nullopt},
        {R"({"url": {"href": ""}})", std::nullopt},
        {R"({"url": {"href": "https://img.example.test/a b.png"}})", std::nullopt},
        {R"({"url": {"href": "https://img.example.test/visa.png"}})", "https://img.example.test/visa.png"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.image);
        const auto instrument = decodeOk<FundingInstrument>(std::string(R"({"image": )") + row.image + "}");
        const auto url = instrument.imageURL();
        ASSERT_EQ(url.has_value(), row.url.has_value());
        if (url)
            EXPECT_EQ(url->text(), *row.url);
    }
}

TEST(FundingInstrumentModel, DecodingRejections)
{
    expectRejected<FundingInstrument>({
        {"type as number", R"({"type": 3})", Kind::typeMismatch, "type"},
        {"sub-type as list", R"({"instrumentSubType": []})", Kind::typeMismatch, "instrumentSubType"},
        {"preferred as text", R"({"isPreferred": "yes"})", Kind::typeMismatch, "isPreferred"},
        {"image as text", R"({"image": "https://x"})", Kind::typeMismatch, "image"},
        {"href as number", R"({"image": {"url": {"href": 1}}})", Kind::typeMismatch, "image.url.href"},
        // The kinds are read last, so a bad id is reported first.
        {"read order", R"({"type": 3, "id": 4})", Kind::typeMismatch, "id"},
    });
}

TEST(FundingSourceModel, MethodTypeAndAmount)
{
    const auto source = decodeOk<FundingSource>(R"({"fundingMethodType": "DELAYED", "fundingInstrument": null})");
    EXPECT_EQ(source.fundingMethodType(), FundingInstrumentMethodType::delayed);
    EXPECT_FALSE(source.fundingInstrument());
    EXPECT_TRUE(source.amount().isEmpty());
    // Both read as empty amounts, yet an absent amount is not a present empty one.
    const auto withEmpty = decodeOk<FundingSource>(R"({"fundingMethodType": "DELAYED", "amount": {}})");
    EXPECT_TRUE(withEmpty.amount().isEmpty());
    EXPECT_NE(source, withEmpty);

    expectRejected<FundingSource>({
        {"missing method", R"({})", Kind::keyNotFound, "fundingMethodType"},
        {"null method", R"({"fundingMethodType": null})", Kind::valueNotFound, "fundingMethodType"},
        {"method as number", R"({"fundingMethodType": 1})", Kind::typeMismatch, "fundingMethodType"},
        {"unknown method", R"({"fundingMethodType": "instant"})", Kind::dataCorrupted, "fundingMethodType"},
        {"bad instrument", R"({"fundingInstrument": {"name": 5}, "fundingMethodType": "INSTANT"})", Kind::typeMismatch,
            "fundingInstrument.name"},
    });
}

TEST(FundingOptionModel, PlanMapLastWinsAndSkipsPlansWithoutId)
{
    const auto option = decodeOk<FundingOption>(R"({
        "fundingInstrument": {},
        "plans": {"soloPlan": {"id": "solo-only"}, "splitPlans": [{"id": "b"}]},
        "allPlans": [
            {"id": "a", "isSelected": false},
            {"fundingSources": [{"fundingMethodType": "INSTANT"}]},
            {"id": "b", "isSelected": false},
            {"id": "", "isSelected": true},
            {"id": "b", "isSelected": true}
        ]})");
    ASSERT_EQ(option.allPlans().size(), 5u);
    const auto map = option.planMap();
    EXPECT_EQ(map.size(), 3u); // "a", "b" and the empty id
    ASSERT_TRUE(map.contains("b"));
    EXPECT_TRUE(map.at("b").isSelected()); // the later of the two
    EXPECT_TRUE(map.contains(""));
    EXPECT_FALSE(map.contains("solo-only")); // the arrangement's plans are never entered
    ASSERT_NE(option.planWithId("b"), nullptr);
    EXPECT_EQ(option.planWithId("b"), &option.allPlans()[4]);
    EXPECT_EQ(option.planWithId("solo-only"), nullptr);

    // A copy keeps its own index.
    const FundingOption copy = option;
    EXPECT_EQ(copy.planWithId("a"), &copy.allPlans()[0]);
}

TEST(FundingOptionModel, DefaultsAndRejections)
{
    const auto option = decodeOk<FundingOption>(R"({"fundingInstrument": {}, "plans": {"soloPlan": {"id": "a"}}, "allPlans": null})");
    EXPECT_TRUE(option.allPlans().empty());
    EXPECT_TRUE(option.planMap().empty());
    EXPECT_TRUE(option.plans().splitPlans().empty());
    const auto& solo = option.plans().soloPlan();
    EXPECT_EQ(solo.id(), "a");
    EXPECT_TRUE(solo.fundingSources().empty());
    EXPECT_FALSE(solo.backupFundingInstrument());
    EXPECT_FALSE(solo.currencyConversion());
    EXPECT_FALSE(solo.isSelected());

    expectRejected<FundingOption>({
        {"no instrument", R"({"plans": {"soloPlan": {}}})", Kind::keyNotFound, "fundingInstrument"},
        {"null plans", R"({"fundingInstrument": {}, "plans": null})", Kind::valueNotFound, "plans"},
        {"no solo plan", R"({"fundingInstrument": {}, "plans": {}})", Kind::keyNotFound, "plans.soloPlan"},
        {"id as number", R"({"id": 7, "fundingInstrument": {}})", Kind::typeMismatch, "id"},
        {"allPlans not a list", R"({"fundingInstrument": {}, "plans": {"soloPlan": {}}, "allPlans": {}})", Kind::typeMismatch,
            "allPlans"},
        {"null plan", R"({"fundingInstrument": {}, "plans": {"soloPlan": {}}, "allPlans": [null]})", Kind::valueNotFound,
            "allPlans[0]"},
        {"selected as number", R"({"fundingInstrument": {}, "plans": {"soloPlan": {}}, "allPlans": [{"isSelected": 1}]})",
            Kind::typeMismatch, "allPlans[0].isSelected"},
        {"bad conversion deep down",
            R"({"fundingInstrument": {}, "plans": {"soloPlan": {}}, "allPlans": [{}, {"currencyConversion": {"type": "X"}}]})",
            Kind::dataCorrupted, "allPlans[1].currencyConversion.type"},
    });
}

TEST(FundingOptionModel, EqualityByIdOnly)
{
    const auto a = decodeOk<FundingOption>(R"({"id": "x", "fundingInstrument": {"name": "A"}, "plans": {"soloPlan": {}}})");
    const auto b = decodeOk<FundingOption>(R"({"id": "x", "fundingInstrument": {"name": "B"}, "plans": {"soloPlan": {"id": "p"}}})");
    const auto noId1 = decodeOk<FundingOption>(R"({"fundingInstrument": {"name": "A"}, "plans": {"soloPlan": {}}})");
    const auto noId2 = decodeOk<FundingOption>(R"({"fundingInstrument": {"name": "B"}, "plans": {"soloPlan": {}}})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(noId1, noId2);
    EXPECT_NE(a, noId1);

    EXPECT_NE(decodeOk<Plan>(R"({"id": "p", "isSelected": true})"), decodeOk<Plan>(R"({"id": "p"})"));
}
