#pragma once

#include <optional>
#include <string_view>

namespace molvan {

// The text codes of tracking entries. Each enumeration has exactly one table (the X-lists below) pairing
// a case with its wire text; the server reads these texts, so they stay exactly as they are (spellings
// included: "aquired", the double underscore of the button-ready code, "rightsandpolicies").

#define MOLVAN_TRACKING_EVENT_NAMES(X) \
    X(inappXoEntry, "inapp_xo_entry") \
    X(prepareReview, "prepare_review") \
    X(inappXoAuthAttempted, "inapp_xo_auth_attempted") \
    X(inappXoAuthResponse, "inapp_xo_auth_response") \
    X(updateClientConfig, "update_client_config") \
    X(inappXoPostAuthEligibilityCheck, "inapp_xo_post_auth_eligibility_check") \
    X(inappXoLsatUpgradeRequest, "inapp_xo_lsat_upgrade_request") \
    X(inappXoPostLsatUpgradeRequest, "inapp_xo_post_lsat_upgrade_request") \
    X(fallbackToWebExperience, "fallback_to_web_experience") \
    X(processReview, "process_review") \
    X(shippingChangeTapped, "shipping_change_tapped") \
    X(inappXoFbPropsAquired, "inapp_xo_fb_props_aquired") \
    X(inappXoFbStarted, "inapp_xo_fb_started") \
    X(exitApp, "exit_app") \
    X(inappXoTriggered, "inapp_xo_triggered") \
    X(inappXoFlowCompletion, "inapp_xo_flow_completion") \
    X(graphqlPayloadReceived, "graphql_payload_received") \
    X(paymentOutcome, "payment_outcome") \
    X(inappXoCtaButtonReady, "inapp_xo__cta_button_ready") \
    X(userProfileShown, "user_profile_shown") \
    X(appBackgrounded, "app_backgrounded") \
    X(clickedOutsidePaysheetDialog, "clicked_outside_paysheet_dialog") \
    X(addNewCardDialog, "add_new_card_dialog") \
    X(addShippingAddressDialog, "add_shipping_address_dialog") \
    X(addressBookToWeb, "address_book_to_web") \
    X(addFiTapped, "add_fi_tapped") \
    X(paymentRightsandpoliciesClicked, "payment_rightsandpolicies_clicked") \
    X(logoutClicked, "logout_clicked") \
    X(addShippingAddressClicked, "add_shipping_address_clicked") \
    X(fiScrollRight, "fi_scroll_right") \
    X(fiScrollLeft, "fi_scroll_left") \
    X(addCardButtonShownPaynow, "add_card_button_shown_paynow") \
    X(addCardButtonShownContinue, "add_card_button_shown_continue") \
    X(cardTextColorChoice, "card_text_color_choice") \
    X(cardPreferenceClicked, "card_preference_clicked") \
    X(carouselShownSetupCarousel, "carousel_shown_setup_carousel") \
    X(cardPreferenceDeactivated, "card_preference_deactivated") \
    X(cardPreferenceActivated, "card_preference_activated") \
    X(profilePictureTapped, "profile_picture_tapped") \
    X(profileImageShown, "profile_image_shown") \
    X(profileInitialsShown, "profile_initials_shown") \
    X(paymentPoliciesClicked, "payment_policies_clicked") \
    X(privacyLinkClicked, "privacy_link_clicked") \
    X(paymentTermsClicked, "payment_terms_clicked") \
    X(currencyOptionTapped, "currency_option_tapped") \
    X(balanceViewShown, "balance_view_shown") \
    X(currencyConversionOptionsClicked, "currency_conversion_options_clicked") \
    X(currencyConversionViewShown, "currency_conversion_view_shown") \
    X(updatedConversionrateAndAmountPaidShown, "updated_conversionrate_and_amount_paid_shown") \
    X(currencyOptionsShown, "currency_options_shown") \
    X(shippingAddressTapped, "shipping_address_tapped") \
    X(shippingAddressUpdated, "shipping_address_updated")

#define MOLVAN_TRACKING_OUTCOMES(X) \
    X(shown, "shown") \
    X(attempted, "attempted") \
    X(success, "success") \
    X(failure, "failure") \
    X(succeeded, "succeeded") \
    X(failed, "failed") \
    X(cancelled, "cancelled") \
    X(clicked, "clicked") \
    X(timeout, "timeout") \
    X(updated, "updated") \
    X(backgrounded, "backgrounded") \
    X(approved, "approved") \
    X(swipeRight, "swipe_right") \
    X(swipeLeft, "swipe_left") \
    X(dark, "dark") \
    X(light, "light")

#define MOLVAN_TRACKING_STATES(X) \
    X(review, "review") \
    X(internalUtilities, "internal_utilities") \
    X(shipping, "shipping") \
    X(userProfile, "user_profile") \
    X(currencyConversion, "currency_conversion") \
    X(ready, "ready")

#define MOLVAN_TRACKING_VIEW_NAMES(X) \
    X(reviewYourInformationScreen, "review_your_information_screen") \
    X(callToActionButtonView, "call_to_action_button_view") \
    X(shippingView, "shipping_view") \
    X(carouselView, "carousel_view") \
    X(preferredIcon, "preferred_icon") \
    X(addCardButtonView, "add_card_button_view") \
    X(policiesAndRightsView, "policies_and_rights_view") \
    X(userProfileScreen, "user_profile_screen") \
    X(logoutView, "logout_view") \
    X(addressBookScreen, "address_book_screen") \
    X(shippingAddressView, "shipping_address_view") \
    X(currencyConversionScreen, "currency_conversion_screen") \
    X(profilePictureView, "profile_picture_view") \
    X(privacyLink, "privacy_link") \
    X(termsLink, "terms_link") \
    X(currencyConversionView, "currency_conversion_view") \
    X(balanceView, "balance_view")

#define MOLVAN_TRACKING_CASE(name, text) name,
enum class TrackingEventName { MOLVAN_TRACKING_EVENT_NAMES(MOLVAN_TRACKING_CASE) };
enum class TrackingOutcome { MOLVAN_TRACKING_OUTCOMES(MOLVAN_TRACKING_CASE) };
enum class TrackingState { MOLVAN_TRACKING_STATES(MOLVAN_TRACKING_CASE) };
enum class TrackingViewName { MOLVAN_TRACKING_VIEW_NAMES(MOLVAN_TRACKING_CASE) };
#undef MOLVAN_TRACKING_CASE

// The wire text of a code, e.g. toString(TrackingOutcome::swipeRight) == "swipe_right".
[[nodiscard]] std::string_view toString(TrackingEventName code);
[[nodiscard]] std::string_view toString(TrackingOutcome code);
[[nodiscard]] std::string_view toString(TrackingState code);
[[nodiscard]] std::string_view toString(TrackingViewName code);

// The code with that wire text, if any.
template<typename Code>
[[nodiscard]] std::optional<Code> trackingCode(std::string_view text);

} // namespace molvan
