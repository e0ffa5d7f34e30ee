#pragma once

#include "events/EventType.h"
#include "molvan/Error.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace molvan {

// Payload types owned by other modules. The bus only carries them, so it declares them here and never
// needs their definitions; the owning modules must define exactly these names in namespace molvan:
//   models:      class UserCheckoutResult, class CheckoutCompleteResult, class Plan, class ShippingAddress
//   ui/paysheet: class ContentPage
//   weblink:     class WebRoute, enum class MolvanLinks : int
//   ui/funding:  class FIModelBase, enum class FIType : int
// (a `struct` definition matches a `class` declaration as well). Objects travel as
// std::shared_ptr<const T>, so a stored event keeps its payload alive and listeners share it without
// copying; images travel as QImage values (implicitly shared); errors as ErrorPtr; a result of X as
// Result<X>. The two enumerations are declared opaquely with an `int` underlying type, so their owners
// must use that same underlying type.
class UserCheckoutResult;
class CheckoutCompleteResult;
class ContentPage;
class Plan;
class ShippingAddress;
class WebRoute;
class FIModelBase;
enum class FIType : int;
enum class MolvanLinks : int;

// The payload of one event: one case per event kind, under the kind's name, carrying that kind's
// values. A case names its kind (`kind`), so the kind of a payload is never given separately.
//
//   Events::fire(EventTypeData::uiSetCardAsPreferred{.atPosition = 2});
//
//   Events::listen(EventType::gqlPayload, "CartVM", EventPlayback::lastSuccessful,
//       [](const EventTypeData& data, const ErrorPtr&) {
//           if (const auto* payload = data.get<EventTypeData::gqlPayload>(); payload && payload->result)
//               show(**payload->result);
//       });
//
// Payloads are not compared with each other; listeners match on the case.
class EventTypeData final {
public:
    // The buyer's locale as a `localeChanged` result carries it.
    struct LocaleInfo {
        std::string locale;
        std::string language;
        std::string region;
    };

    // The three page-change kinds carry the page being left and the page being shown; either may be
    // absent (no page shown before, for instance).
    struct PageChange {
        std::shared_ptr<const ContentPage> oldPage;
        std::shared_ptr<const ContentPage> newPage;
    };

    // The decoded user-and-checkout-session answer, or the failure that replaced it.
    struct gqlPayload {
        static constexpr EventType kind = EventType::gqlPayload;
        Result<std::shared_ptr<const UserCheckoutResult>> result;
    };
    struct uiPageWillChange : PageChange {
        static constexpr EventType kind = EventType::uiPageWillChange;
    };
    struct uiPageIsChanging : PageChange {
        static constexpr EventType kind = EventType::uiPageIsChanging;
    };
    struct uiPageDidChange : PageChange {
        static constexpr EventType kind = EventType::uiPageDidChange;
    };
    struct uiClearPreferredCards {
        static constexpr EventType kind = EventType::uiClearPreferredCards;
    };
    // The carousel position of the card the buyer marked as preferred.
    struct uiSetCardAsPreferred {
        static constexpr EventType kind = EventType::uiSetCardAsPreferred;
        int atPosition = 0;
    };
    // The buyer's profile picture once obtained (only successes are fired).
    struct uiProfilePicAvailable {
        static constexpr EventType kind = EventType::uiProfilePicAvailable;
        Result<QImage> result;
    };
    // true: the payment service's own conversion (provider); false: the card issuer's (vendor).
    struct uiCurrencyConversionChanged {
        static constexpr EventType kind = EventType::uiCurrencyConversionChanged;
        bool value = false;
    };
    struct uiBalanceUsageChanged {
        static constexpr EventType kind = EventType::uiBalanceUsageChanged;
        std::shared_ptr<const Plan> withPlan;
        bool value = false;
    };
    // Where the web fallback goes.
    struct openWeb {
        static constexpr EventType kind = EventType::openWeb;
        std::shared_ptr<const WebRoute> route;
    };
    struct logout {
        static constexpr EventType kind = EventType::logout;
    };
    struct login {
        static constexpr EventType kind = EventType::login;
    };
    struct paysheetClose {
        static constexpr EventType kind = EventType::paysheetClose;
    };
    // The address the buyer picked; may be absent.
    struct shippingAddressChanged {
        static constexpr EventType kind = EventType::shippingAddressChanged;
        std::shared_ptr<const ShippingAddress> address;
    };
    struct localeChanged {
        static constexpr EventType kind = EventType::localeChanged;
        Result<LocaleInfo> result;
    };
    // The image to show in the profile bubble, and whether to animate the change.
    struct setNewProfileImage {
        static constexpr EventType kind = EventType::setNewProfileImage;
        QImage image;
        bool animated = false;
    };
    struct setNewButtonText {
        static constexpr EventType kind = EventType::setNewButtonText;
        std::string text;
    };
    struct payBalanceTapped {
        static constexpr EventType kind = EventType::payBalanceTapped;
    };
    struct payBalanceViewLoaded {
        static constexpr EventType kind = EventType::payBalanceViewLoaded;
    };
    // The call-to-action's instrument type, title and action; the action is named by a text.
    struct setCTAState {
        static constexpr EventType kind = EventType::setCTAState;
        FIType type{};
        std::string text;
        std::string selector;
    };
    // The carousel index of a card and the card's model.
    struct FICentered {
        static constexpr EventType kind = EventType::FICentered;
        int index = 0;
        std::shared_ptr<const FIModelBase> model;
    };
    struct FISelected {
        static constexpr EventType kind = EventType::FISelected;
        int index = 0;
        std::shared_ptr<const FIModelBase> model;
    };
    struct preferredTapped {
        static constexpr EventType kind = EventType::preferredTapped;
    };
    // The approve-payment answer or the error that replaced it; the system always sets exactly one.
    struct sdkApprovePayment {
        static constexpr EventType kind = EventType::sdkApprovePayment;
        std::shared_ptr<const CheckoutCompleteResult> result;
        ErrorPtr error;
    };
    struct onApproveRTDBMessage {
        static constexpr EventType kind = EventType::onApproveRTDBMessage;
    };
    struct onCancel {
        static constexpr EventType kind = EventType::onCancel;
    };
    struct sdkShutdown {
        static constexpr EventType kind = EventType::sdkShutdown;
    };
    struct errorApprovingPayment {
        static constexpr EventType kind = EventType::errorApprovingPayment;
    };
    // The error that ended a step or an operation, and what it means for the session: it ends it, it
    // stopped a list of steps (the session's outcome too), the checkout goes on after it (the host hears a
    // report, the outcome follows), or the web checkout takes over (a report while a sheet can show the
    // web page; otherwise the end).
    enum class ErrorConsequence { endsSession, listStopped, report, webFallback };
    struct onError {
        static constexpr EventType kind = EventType::onError;
        ErrorPtr error;
        // What failed, in a few words ("payload request", "approval"), for the host's reason; empty when
        // the error says it on its own.
        std::string what;
        ErrorConsequence consequence = ErrorConsequence::endsSession;
    };
    struct splitBalanceRowToggled {
        static constexpr EventType kind = EventType::splitBalanceRowToggled;
        bool isOn = false;
    };
    // The credit or split plan the buyer picked.
    struct selectedPlanChanged {
        static constexpr EventType kind = EventType::selectedPlanChanged;
        std::shared_ptr<const Plan> plan;
    };
    struct toggleCartDetailsView {
        static constexpr EventType kind = EventType::toggleCartDetailsView;
    };
    // true: the web button's props arrived; false: no realtime link in this checkout; failure: what
    // stopped the realtime start.
    struct firebaseSetProps {
        static constexpr EventType kind = EventType::firebaseSetProps;
        Result<bool> result;
    };
    struct openProfileLink {
        static constexpr EventType kind = EventType::openProfileLink;
        MolvanLinks link{};
    };
    // The page id the back control returns to.
    struct webviewBackButtonTapped {
        static constexpr EventType kind = EventType::webviewBackButtonTapped;
        std::string destination;
    };

    // Alternatives in the declaration order of EventType: a payload's kind is its index.
    using Value = std::variant<gqlPayload, uiPageWillChange, uiPageIsChanging, uiPageDidChange,
        uiClearPreferredCards, uiSetCardAsPreferred, uiProfilePicAvailable, uiCurrencyConversionChanged,
        uiBalanceUsageChanged, openWeb, logout, login, paysheetClose, shippingAddressChanged, localeChanged,
        setNewProfileImage, setNewButtonText, payBalanceTapped, payBalanceViewLoaded, setCTAState, FICentered,
        FISelected, preferredTapped, sdkApprovePayment, onApproveRTDBMessage, onCancel, sdkShutdown,
        errorApprovingPayment, onError, splitBalanceRowToggled, selectedPlanChanged, toggleCartDetailsView,
        firebaseSetProps, openProfileLink, webviewBackButtonTapped>;

    // Whether C is one of the cases above.
    template<typename C>
    static constexpr bool isCase = requires { C::kind; } && std::is_constructible_v<Value, C>
        && std::is_same_v<std::remove_cvref_t<decltype(C::kind)>, EventType>;

    // A payload is made from one of its cases.
    template<typename C>
        requires isCase<std::remove_cvref_t<C>>
    EventTypeData(C&& value) // NOLINT(google-explicit-constructor): cases convert like enum cases do
        : m_value(std::forward<C>(value))
    {
    }

    // The kind named by the case. Reads only which case this is.
    [[nodiscard]] EventType type() const { return static_cast<EventType>(m_value.index()); }

    // The case's values when this payload is case C, otherwise null.
    template<typename C>
    [[nodiscard]] const C* get() const
    {
        return std::get_if<C>(&m_value);
    }

    template<typename C>
    [[nodiscard]] bool is() const
    {
        return std::holds_alternative<C>(m_value);
    }

    // For std::visit over every case.
    [[nodiscard]] const Value& value() const { return m_value; }

    // The case with its values, e.g. "uiSetCardAsPreferred(atPosition: 2)". Objects show as present or
    // absent, errors by their text form (which never holds a secret).
    [[nodiscard]] std::string description() const;

private:
    Value m_value;
};

static_assert(std::variant_size_v<EventTypeData::Value> == eventTypeCount);

} // namespace molvan
