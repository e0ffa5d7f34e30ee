#include "events/EventTypeData.h"

#include <utility>

namespace molvan {

namespace {

// Each case must sit at the index of its own kind, since type() reads the kind off the index.
template<std::size_t... I>
constexpr bool casesInKindOrder(std::index_sequence<I...>)
{
    return ((ordinal(std::variant_alternative_t<I, EventTypeData::Value>::kind) == I) && ...);
}
static_assert(casesInKindOrder(std::make_index_sequence<eventTypeCount>{}),
    "EventTypeData cases must follow the declaration order of EventType");

std::string text(bool value)
{
    return value ? "true" : "false";
}

std::string text(int value)
{
    return std::to_string(value);
}

std::string text(const std::string& value)
{
    return '"' + value + '"';
}

std::string text(const ErrorPtr& error)
{
    return error ? "Error: " + error->description() : "nil";
}

template<typename T>
std::string text(const std::shared_ptr<const T>& object)
{
    return object ? "<present>" : "nil";
}

std::string text(const QImage& image)
{
    return image.isNull() ? std::string("QImage(null)")
                           : "QImage(" + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ")";
}

std::string text(const EventTypeData::LocaleInfo& locale)
{
    return "(locale: " + text(locale.locale) + ", language: " + text(locale.language) + ", region: "
        + text(locale.region) + ")";
}

template<typename T>
std::string text(const Result<T>& result)
{
    return result ? "success(" + text(*result) + ")" : "failure(" + text(result.error()) + ")";
}

std::string text(const EventTypeData::PageChange& change)
{
    return "(oldPage: " + text(change.oldPage) + ", newPage: " + text(change.newPage) + ")";
}

using D = EventTypeData;

std::string values(const D::gqlPayload& c) { return "(" + text(c.result) + ")"; }
std::string values(const D::uiPageWillChange& c) { return text(c); }
std::string values(const D::uiPageIsChanging& c) { return text(c); }
std::string values(const D::uiPageDidChange& c) { return text(c); }
std::string values(const D::uiSetCardAsPreferred& c) { return "(atPosition: " + text(c.atPosition) + ")"; }
std::string values(const D::uiProfilePicAvailable& c) { return "(" + text(c.result) + ")"; }
std::string values(const D::uiCurrencyConversionChanged& c) { return "(" + text(c.value) + ")"; }
std::string values(const D::uiBalanceUsageChanged& c)
{
    return "(withPlan: " + text(c.withPlan) + ", " + text(c.value) + ")";
}
std::string values(const D::openWeb& c) { return "(route: " + text(c.route) + ")"; }
std::string values(const D::shippingAddressChanged& c) { return "(" + text(c.address) + ")"; }
std::string values(const D::localeChanged& c) { return "(" + text(c.result) + ")"; }
std::string values(const D::setNewProfileImage& c) { return "(" + text(c.image) + ", " + text(c.animated) + ")"; }
std::string values(const D::setNewButtonText& c) { return "(" + text(c.text) + ")"; }
std::string values(const D::setCTAState& c)
{
    return "(" + text(static_cast<int>(c.type)) + ", " + text(c.text) + ", " + text(c.selector) + ")";
}
std::string values(const D::FICentered& c) { return "(" + text(c.index) + ", " + text(c.model) + ")"; }
std::string values(const D::FISelected& c) { return "(" + text(c.index) + ", " + text(c.model) + ")"; }
std::string values(const D::sdkApprovePayment& c) { return "(" + text(c.result) + ", " + text(c.error) + ")"; }
std::string values(const D::onError& c) { return "(" + text(c.error) + ")"; }
std::string values(const D::splitBalanceRowToggled& c) { return "(isOn: " + text(c.isOn) + ")"; }
std::string values(const D::selectedPlanChanged& c) { return "(" + text(c.plan) + ")"; }
std::string values(const D::firebaseSetProps& c) { return "(" + text(c.result) + ")"; }
std::string values(const D::openProfileLink& c) { return "(link: " + text(static_cast<int>(c.link)) + ")"; }
std::string values(const D::webviewBackButtonTapped& c) { return "(" + text(c.destination) + ")"; }

// Cases without values print as their bare name.
template<typename C>
std::string values(const C&)
{
    return {};
}

} // namespace

std::string EventTypeData::description() const
{
    return std::string(rawValue(type())) + std::visit([](const auto& c) { return values(c); }, m_value);
}

} // namespace molvan
