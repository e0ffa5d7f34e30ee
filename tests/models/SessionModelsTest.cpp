#include "ModelTestSupport.h"

#include "models/session/CheckoutSession.h"

using namespace molvan;
using namespace molvan::test;

namespace {

// A funding option with the given plans (JSON texts) and instrument preference.
std::string option(const std::string& id, const std::string& allPlans, bool preferred = false, const std::string& plans = R"({"soloPlan": {}})")
{
    return R"({"id": ")" + id + R"(", "fundingInstrument": {"isPreferred": )" + (preferred ? "true" : "false") + R"(}, "plans": )"
        + plans + R"(, "allPlans": )" + allPlans + "}";
}

} // namespace

TEST(CheckoutSessionModel, EmptyObjectIsAValidSession)
{
    const auto session = decodeOk<CheckoutSession>("{}");
    EXPECT_TRUE(session.shippingAddresses().empty());
    EXPECT_TRUE(session.creditOffers().empty());
    EXPECT_TRUE(session.fundingOptions().empty());
    EXPECT_FALSE(session.flags());
    EXPECT_FALSE(session.cart());
    EXPECT_FALSE(session.state());
    EXPECT_FALSE(session.buyer());
    EXPECT_FALSE(session.paymentContingencies());
    EXPECT_FALSE(session.payMode());
    EXPECT_EQ(session.selectedPlan(), nullptr);
    EXPECT_EQ(session.preferredFundingOption(), nullptr);
    EXPECT_EQ(session.selectedAddress(), nullptr);
    EXPECT_FALSE(session.isBillingAgreement() || session.isChangePaymentMethodAllowed() || session.isChangeShippingAddressAllowed()
        || session.isSignupEligible() || session.shouldHideCartDetails() || session.shouldHideShipping()
        || session.shouldShowProviderCreditOffer());
    // Null lists read as empty lists, and a session equals itself decoded from the explicit form.
    EXPECT_EQ(decodeOk<CheckoutSession>(R"({"shippingAddresses": null, "fundingOptions": [], "other": 1})"), session);
}

TEST(CheckoutSessionModel, FlagsAnswerUnderTheirInterfaceNames)
{
    struct Row {
        const char* flags;
        bool billing, changePayment, changeShipping, signup, hideCart, hideShipping, credit;
    };
    const Row table[] = {
        {"null", false, false, false, false, false, false, false},
        {"{}", false, false, false, false, false, false, false},
        {R"({"hideShipping": true})", false, false, false, false, false, true, false},
        {R"({"allowChangePaymentMethod": true})", false, true, false, false, false, false, false},
        {R"({"isChangePaymentMethodAllowed": true})", false, false, false, false, false, false, false},
        {R"({"showMLCreditOffer": true, "hideCartDetails": true})", false, false, false, false, true, false, true},
        {R"({"isBillingAgreement": true, "isSignupEligible": true, "isChangeShippingAddressAllowed": true, "hideShipping": null})",
            true, false, true, true, false, false, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.flags);
        const auto s = decodeOk<CheckoutSession>(std::string(R"({"flags": )") + row.flags + "}");
        EXPECT_EQ(s.isBillingAgreement(), row.billing);
        EXPECT_EQ(s.isChangePaymentMethodAllowed(), row.changePayment);
        EXPECT_EQ(s.isChangeShippingAddressAllowed(), row.changeShipping);
        EXPECT_EQ(s.isSignupEligible(), row.signup);
        EXPECT_EQ(s.shouldHideCartDetails(), row.hideCart);
        EXPECT_EQ(s.shouldHideShipping(), row.hideShipping);
        EXPECT_EQ(s.shouldShowProviderCreditOffer(), row.credit);
    }
}

TEST(CheckoutSessionModel, StateAndPayMode)
{
    EXPECT_EQ(decodeOk<CheckoutSession>(R"({"userAction": "PAY_NOW"})").payMode(), PayMode::payNow);
    EXPECT_EQ(decodeOk<CheckoutSession>(R"({"userAction": "CONTINUE"})").payMode(), PayMode::continue_);
    EXPECT_FALSE(decodeOk<CheckoutSession>(R"({"userAction": null})").payMode());
    EXPECT_EQ(decodeOk<CheckoutSession>(R"({"state": "APPROVED"})").state(), CheckoutState::approved);
    EXPECT_EQ(decodeOk<CheckoutSession>(R"({"state": "PAYABLE"})").state(), CheckoutState::payable);
}

TEST(CheckoutSessionModel, DecodingRejections)
{
    expectRejected<CheckoutSession>({
        {"not an object", R"("session")", Kind::typeMismatch, ""},
        {"addresses not a list", R"({"shippingAddresses": {}})", Kind::typeMismatch, "shippingAddresses"},
        {"null address", R"({"shippingAddresses": [null]})", Kind::valueNotFound, "shippingAddresses[0]"},
        {"flags as number", R"({"flags": 1})", Kind::typeMismatch, "flags"},
        {"flag as number", R"({"flags": {"hideShipping": 1}})", Kind::typeMismatch, "flags.hideShipping"},
        {"flag as text", R"({"flags": {"isBillingAgreement": "true"}})", Kind::typeMismatch, "flags.isBillingAgreement"},
        {"state in lower case", R"({"state": "approved"})", Kind::dataCorrupted, "state"},
        {"state as number", R"({"state": 2})", Kind::typeMismatch, "state"},
        {"user action in other case", R"({"userAction": "Pay_Now"})", Kind::dataCorrupted, "userAction"},
        {"flags before user action", R"({"userAction": "LATER", "flags": 3})", Kind::typeMismatch, "flags"},
        {"bad buyer", R"({"buyer": {"userId": 12}})", Kind::typeMismatch, "buyer.userId"},
        {"bad offer", R"({"creditMLCOffers": [{"referenceId": 1}]})", Kind::typeMismatch, "creditMLCOffers[0].referenceId"},
        {"bad option", R"({"fundingOptions": [{"plans": {"soloPlan": {}}}]})", Kind::keyNotFound, "fundingOptions[0].fundingInstrument"},
    });
}

TEST(CheckoutSessionModel, SelectedPlanScansAllPlansInOrder)
{
    const auto session = decodeOk<CheckoutSession>(R"({"fundingOptions": [)"
        + option("first", R"([{"id": "A"}, {"id": "B", "isSelected": true}])") + ", "
        + option("second", R"([{"id": "C", "isSelected": true}])", true) + ", "
        + option("third", R"([])", true) + "]}");
    ASSERT_NE(session.selectedPlan(), nullptr);
    EXPECT_EQ(session.selectedPlan()->id(), "B");
    ASSERT_NE(session.preferredFundingOption(), nullptr);
    EXPECT_EQ(session.preferredFundingOption()->id(), "second"); // the whole option, the first preferred one

    // A selected solo plan does not count: only allPlans is searched.
    const auto soloOnly = decodeOk<CheckoutSession>(R"({"fundingOptions": [)"
        + option("x", R"([{"id": "A"}])", false, R"({"soloPlan": {"id": "S", "isSelected": true}})") + "]}");
    EXPECT_EQ(soloOnly.selectedPlan(), nullptr);
    EXPECT_EQ(soloOnly.preferredFundingOption(), nullptr);
}

TEST(CheckoutSessionModel, SelectedAddressIsTheFirstMarkedSelected)
{
    const auto session = decodeOk<CheckoutSession>(R"({"shippingAddresses": [
        {"addressId": "P", "isPrimary": true, "isDefault": true},
        {"addressId": "Q", "isSelected": true},
        {"addressId": "R", "isSelected": true}]})");
    ASSERT_NE(session.selectedAddress(), nullptr);
    EXPECT_EQ(session.selectedAddress()->addressID(), "Q");

    const auto none = decodeOk<CheckoutSession>(R"({"shippingAddresses": [{"addressId": "P", "isPrimary": true, "isDefault": true}]})");
    EXPECT_EQ(none.selectedAddress(), nullptr);
}

TEST(CheckoutSessionModel, ApprovePaymentSession)
{
    const auto session = decodeOk<CheckoutSession>(R"({"state": "APPROVED",
        "cart": {"paymentId": "PAYID-1", "billingToken": "BA-1", "cartId": "EC-1", "returnUrl": {"href": "https://r.example.test/"}},
        "buyer": {"userId": "PAYER-1"}})");
    EXPECT_EQ(session.state(), CheckoutState::approved);
    ASSERT_TRUE(session.cart());
    EXPECT_EQ(session.cart()->cartID(), "EC-1");
    EXPECT_EQ(session.cart()->paymentID(), "PAYID-1");
    EXPECT_EQ(session.cart()->intent(), "");
    EXPECT_TRUE(session.cart()->total().isEmpty());
    EXPECT_FALSE(session.cart()->cancelURL());
    ASSERT_TRUE(session.cart()->returnURL());
    ASSERT_TRUE(session.buyer());
    EXPECT_EQ(session.buyer()->userId(), "PAYER-1");
    EXPECT_FALSE(session.buyer()->fullName());
    EXPECT_FALSE(session.flags());
    EXPECT_FALSE(session.payMode());
    EXPECT_TRUE(session.fundingOptions().empty());
}

TEST(CartModel, DefaultsAndReadTimeAmounts)
{
    const auto empty = decodeOk<Cart>("{}");
    EXPECT_EQ(empty.cartID(), "");
    EXPECT_EQ(empty.intent(), "");
    EXPECT_TRUE(empty.items().empty());
    for (const Amount& amount : {empty.handlingFee(), empty.insurance(), empty.shippingAndHandling(), empty.subtotal(), empty.tax(), empty.total()})
        EXPECT_EQ(amount, Amount::empty());
    EXPECT_FALSE(empty.cancelURL());
    EXPECT_FALSE(empty.paymentID());
    EXPECT_FALSE(empty.billingToken());

    // "total" is the cart's own total, never the one inside the breakdown.
    const auto cart = decodeOk<Cart>(R"({"intent": "whatever", "amounts": {"tax": {"currencyCode": "USD"}, "total": {"currencyCode": "USD"}}})");
    EXPECT_EQ(cart.intent(), "whatever");
    EXPECT_EQ(cart.tax().currencyCode(), "USD");
    EXPECT_TRUE(cart.handlingFee().isEmpty());
    EXPECT_TRUE(cart.total().isEmpty());
    ASSERT_TRUE(cart.amounts());
    EXPECT_TRUE(cart.amounts()->total());

    // Null, missing and empty breakdowns read the same; the record keeps them apart.
    const auto nullAmounts = decodeOk<Cart>(R"({"amounts": null})");
    const auto emptyAmounts = decodeOk<Cart>(R"({"amounts": {}})");
    EXPECT_FALSE(nullAmounts.amounts());
    EXPECT_TRUE(emptyAmounts.amounts());
    EXPECT_EQ(emptyAmounts.subtotal(), nullAmounts.subtotal());
}

TEST(CartModel, LinksBecomeUrlsAtRead)
{
    struct Row {
        const char* link;
        bool recordHasLink;
        bool url;
    };
    const Row table[] = {
        {"null", false, false},
        {"{}", true, false},
        {R"({"href": null})", true, false},
        {R"({"href": ""})", true, false},
        {R"({"href": "not a url"})", true, false},
        {R"({"href": "https://shop.example.test/cancel"})", true, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.link);
        const auto cart = decodeOk<Cart>(std::string(R"({"cancelUrl": )") + row.link + "}");
        EXPECT_EQ(cart.cancelLink().has_value(), row.recordHasLink);
        EXPECT_EQ(cart.cancelURL().has_value(), row.url);
    }
}

TEST(CartModel, DecodingRejections)
{
    expectRejected<Cart>({
        {"cart id as number", R"({"cartId": 1})", Kind::typeMismatch, "cartId"},
        {"items as object", R"({"items": {}})", Kind::typeMismatch, "items"},
        {"quantity as text", R"({"items": [{"quantity": "2"}]})", Kind::typeMismatch, "items[0].quantity"},
        {"quantity as Boolean", R"({"items": [{"quantity": true}]})", Kind::typeMismatch, "items[0].quantity"},
        {"quantity as fraction", R"({"items": [{}, {"quantity": 2.7}]})", Kind::typeMismatch, "items[1].quantity"},
        {"quantity too large", R"({"items": [{"quantity": 18446744073709551615}]})", Kind::dataCorrupted, "items[0].quantity"},
        {"total as text", R"({"total": "$1"})", Kind::typeMismatch, "total"},
        {"cancel link as text", R"({"cancelUrl": "https://x.example.test/"})", Kind::typeMismatch, "cancelUrl"},
        {"read order", R"({"billingToken": 1, "intent": 2})", Kind::typeMismatch, "intent"},
    });
}

TEST(CartModel, LineItemDefaults)
{
    const auto item = decodeOk<CartItem>(R"({"name": null, "description": null, "quantity": null, "details": "ignored"})");
    EXPECT_EQ(item.name(), "");
    EXPECT_FALSE(item.itemDescription());
    EXPECT_EQ(item.quantity(), 0);
    EXPECT_TRUE(item.unitPrice().isEmpty());
    EXPECT_TRUE(item.total().isEmpty());
    EXPECT_EQ(decodeOk<CartItem>(R"({"quantity": -3})").quantity(), -3);
}

TEST(AddressModel, ShippingAndPlainAddressesDifferInFullAddress)
{
    const auto shipping = decodeOk<ShippingAddress>(R"({"fullAddress": null, "isPrimary": null, "isSelected": null, "isDefault": null, "AddressId": "x"})");
    EXPECT_EQ(shipping.fullAddress(), "");
    EXPECT_FALSE(shipping.isPrimary() || shipping.isSelected() || shipping.isDefault());
    EXPECT_FALSE(shipping.addressID()); // keys match in their own letter case only
    EXPECT_FALSE(shipping.fullName());

    const auto named = decodeOk<ShippingAddress>(R"({"name": {}})");
    EXPECT_TRUE(named.name());
    EXPECT_FALSE(named.fullName());
    EXPECT_NE(named, shipping);

    const auto billing = decodeOk<Address>(R"({"country": "DE", "fullAddress": "Teststraße 1"})");
    EXPECT_EQ(billing.country(), "DE");
    EXPECT_FALSE(billing.line1());

    expectRejected<Address>({
        {"missing full address", R"({"country": "DE"})", Kind::keyNotFound, "fullAddress"},
        {"null full address", R"({"fullAddress": null})", Kind::valueNotFound, "fullAddress"},
        {"line as number", R"({"line1": 1, "fullAddress": "x"})", Kind::typeMismatch, "line1"},
    });
    expectRejected<ShippingAddress>({
        {"name as text", R"({"name": "Ann"})", Kind::typeMismatch, "name"},
        {"flag as text", R"({"isSelected": "yes"})", Kind::typeMismatch, "isSelected"},
        {"id before name", R"({"name": 1, "addressId": 2})", Kind::typeMismatch, "addressId"},
        {"full name as number", R"({"name": {"fullName": 1}})", Kind::typeMismatch, "name.fullName"},
        {"full address as number", R"({"fullAddress": 12})", Kind::typeMismatch, "fullAddress"},
    });
}

TEST(CreditOfferModel, TrackingLinks)
{
    const auto offer = decodeOk<ProviderCreditOffer>(R"({"referenceId": "R1", "content": {"x": 1},
        "trackingDetails": {"clickUrl": {"href": "/track/click"}, "dismissUrl": {"href": null}}})");
    EXPECT_EQ(offer.referenceID(), "R1");
    ASSERT_TRUE(offer.clickURL());
    EXPECT_TRUE(offer.clickURL()->isRelative());
    EXPECT_FALSE(offer.dismissURL());
    EXPECT_FALSE(offer.impressionURL());
    EXPECT_FALSE(decodeOk<ProviderCreditOffer>("{}").clickURL());

    expectRejected<ProviderCreditOffer>({
        {"reference as number", R"({"referenceId": 1})", Kind::typeMismatch, "referenceId"},
        {"details as text", R"({"trackingDetails": "x"})", Kind::typeMismatch, "trackingDetails"},
        {"link as text", R"({"trackingDetails": {"clickUrl": "https://x"}})", Kind::typeMismatch, "trackingDetails.clickUrl"},
    });
}
