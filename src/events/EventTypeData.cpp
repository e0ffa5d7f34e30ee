#include "events/EventTypeData.h"

#include <initializer_list>
#include <string_view>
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

// Joins parts with ", " inside parentheses. Built by appending: concatenating onto a literal trips a
// false -Wrestrict in g++ 12 at -O2.
std::string paren(std::initializer_list<std::string> parts)
{
    std::string out = "(";
    bool first = true;
    for (const auto& part : parts) {
        if (!first)
            out += ", ";
        out += part;
        first = false;
    }
    out += ')';
    return out;
}

std::string labelled(std::string_view label, const std::string& value)
{
    std::string out(label);
    out += ": ";
    out += value;
    return out;
}

std::string text(const std::string& value)
{
    std::string out = "\"";
    out += value;
    out += '"';
    return out;
}

std::string text(const ErrorPtr& error)
{
    if (!error)
        return "nil";
    std::string out = "Error: ";
    out += error->description();
    return out;
}

template<typename T>
std::string text(const std::shared_ptr<const T>& object)
{
    return object ? "<present>" : "nil";
}

std::string text(const QImage& image)
{
    if (image.isNull())
        return "QImage(null)";
    std::string out = "QImage";
    out += paren({std::to_string(image.width()) + "x" + std::to_string(image.height())});
    return out;
}

std::string text(const EventTypeData::LocaleInfo& locale)
{
    return paren({labelled("locale", text(locale.locale)), labelled("language", text(locale.language)),
        labelled("region", text(locale.region))});
}

template<typename T>
std::string text(const Result<T>& result)
{
    std::string out = result ? "success" : "failure";
    out += paren({result ? text(*result) : text(result.error())});
    return out;
}

std::string text(const EventTypeData::PageChange& change)
{
    return paren({labelled("oldPage", text(change.oldPage)), labelled("newPage", text(change.newPage))});
}

using D = EventTypeData;

std::string values(const D::gqlPayload& c) { return paren({text(c.result)}); }
std::string values(const D::uiPageWillChange& c) { return text(c); }
std::string values(const D::uiPageIsChanging& c) { return text(c); }
std::string values(const D::uiPageDidChange& c) { return text(c); }
std::string values(const D::uiSetCardAsPreferred& c) { return paren({labelled("atPosition", text(c.atPosition))}); }
std::string values(const D::uiProfilePicAvailable& c) { return paren({text(c.result)}); }
std::string values(const D::uiCurrencyConversionChanged& c) { return paren({text(c.value)}); }
std::string values(const D::uiBalanceUsageChanged& c)
{
    return paren({labelled("withPlan", text(c.withPlan)), text(c.value)});
}
std::string values(const D::openWeb& c) { return paren({labelled("route", text(c.route))}); }
std::string values(const D::shippingAddressChanged& c) { return paren({text(c.address)}); }
std::string values(const D::localeChanged& c) { return paren({text(c.result)}); }
std::string values(const D::setNewProfileImage& c) { return paren({text(c.image), text(c.animated)}); }
std::string values(const D::setNewButtonText& c) { return paren({text(c.text)}); }
std::string values(const D::setCTAState& c)
{
    return paren({text(static_cast<int>(c.type)), text(c.text), text(c.selector)});
}
std::string values(const D::FICentered& c) { return paren({text(c.index), text(c.model)}); }
std::string values(const D::FISelected& c) { return paren({text(c.index), text(c.model)}); }
std::string values(const D::sdkApprovePayment& c) { return paren({text(c.result), text(c.error)}); }
std::string values(const D::onError& c) { return paren({text(c.error)}); }
std::string values(const D::splitBalanceRowToggled& c) { return paren({labelled("isOn", text(c.isOn))}); }
std::string values(const D::selectedPlanChanged& c) { return paren({text(c.plan)}); }
std::string values(const D::firebaseSetProps& c) { return paren({text(c.result)}); }
std::string values(const D::openProfileLink& c) { return paren({labelled("link", text(static_cast<int>(c.link)))}); }
std::string values(const D::webviewBackButtonTapped& c) { return paren({text(c.destination)}); }

// Cases without values print as their bare name.
template<typename C>
std::string values(const C&)
{
    return {};
}

} // namespace

std::string EventTypeData::description() const
{
    std::string out(rawValue(type()));
    out += std::visit([](const auto& c) { return values(c); }, m_value);
    return out;
}

} // namespace molvan
