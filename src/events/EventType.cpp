#include "events/EventType.h"

namespace molvan {

namespace {

struct KindText {
    std::string_view raw;
    std::string_view description;
};

// One row per kind, in declaration order. The descriptions are the system's own texts, spelling and
// leading blank included: other parties may match on them.
constexpr std::array<KindText, eventTypeCount> kindTexts{{
    {"gqlPayload", "GraphQL Query Payload"},
    {"uiPageWillChange", "ContentPage will transition"},
    {"uiPageIsChanging", "ContentPage is changing"},
    {"uiPageDidChange", "ContentPage did transistion"},
    {"uiClearPreferredCards", "ClearAllPreferredCards"},
    {"uiSetCardAsPreferred", "SetCardAsPreferredInUI"},
    {"uiProfilePicAvailable", "SetUIProfilePic"},
    {"uiCurrencyConversionChanged", "Currency Conversion Changed"},
    {"uiBalanceUsageChanged", "Balance Usage Changed"},
    {"openWeb", "Open Web"},
    {"logout", "LogoutUser"},
    {"login", "LoginUser"},
    {"paysheetClose", "Close the Paysheet and dismiss the view controller"},
    {"shippingAddressChanged", "Shipping address changed"},
    {"localeChanged", "Language/region have been changed"},
    {"setNewProfileImage", " Set the profile image view with a new image"},
    {"setNewButtonText", "Change the text on the primary view button"},
    {"payBalanceTapped", "Pay Balance in header view has been tapped"},
    {"payBalanceViewLoaded", "Pay Balance view has been loaded"},
    {"setCTAState", "Change the CTA button title and action"},
    {"FICentered", "An FI has been centered"},
    {"FISelected", "An FI has been selected"},
    {"preferredTapped", "The preferred view has been tapped"},
    {"sdkApprovePayment", "SDK GraphQL mutation performed during shutdown"},
    {"onApproveRTDBMessage", "OnApprove message sent to RTDB during shutdown"},
    {"onCancel", "Send OnCancel message"},
    {"sdkShutdown", "The SDK has been shutdown. Do any cleanup work necessary"},
    {"errorApprovingPayment", "There was an error processing the payment."},
    {"onError", "There was an error with the checkout experience."},
    {"splitBalanceRowToggled", "The user has toggled the balance row on or off"},
    {"selectedPlanChanged", "The selected plan has changed"},
    {"toggleCartDetailsView", "Toggling the CartDetailsView"},
    {"firebaseSetProps", "Firebase has completed a setProps scan"},
    {"openProfileLink", "A link from the profile page has been tapped"},
    {"webviewBackButtonTapped", "The back button on the profile page has been tapped"},
}};

} // namespace

std::string_view rawValue(EventType kind)
{
    const auto i = ordinal(kind);
    return i < kindTexts.size() ? kindTexts[i].raw : std::string_view{};
}

std::string_view description(EventType kind)
{
    const auto i = ordinal(kind);
    return i < kindTexts.size() ? kindTexts[i].description : std::string_view{};
}

std::optional<EventType> eventTypeFromRawValue(std::string_view raw)
{
    for (std::size_t i = 0; i < kindTexts.size(); ++i) {
        if (kindTexts[i].raw == raw)
            return static_cast<EventType>(i);
    }
    return std::nullopt;
}

} // namespace molvan
