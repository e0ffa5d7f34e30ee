#pragma once

#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace molvan {

// Why a checkout falls back to the web. Only compared; the web address does not depend on it.
enum class FallbackType : int {
    norvikWeb,
    updateClientConfigFailure,
    eligibilityFailure,
    userCheckoutFailPayloadService,
    unsupportedFlow,
    currencyConvertFailure,
};

// The case name, for log lines ("eligibilityFailure").
[[nodiscard]] std::string_view fallbackTypeName(FallbackType type);

// Where a web fallback goes: the payload of the `openWeb` event.
//
//   Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(FallbackType::eligibilityFailure))});
class WebRoute final {
public:
    enum class Kind { custom, fallback, addCard, addShippingAddress, paymentMethodRights };

    [[nodiscard]] static WebRoute custom(QUrl url) { return WebRoute(Custom{std::move(url)}); }
    [[nodiscard]] static WebRoute fallback(FallbackType type) { return WebRoute(Fallback{type}); }
    [[nodiscard]] static WebRoute addCard() { return WebRoute(Kind::addCard); }
    [[nodiscard]] static WebRoute addShippingAddress() { return WebRoute(Kind::addShippingAddress); }
    [[nodiscard]] static WebRoute paymentMethodRights() { return WebRoute(Kind::paymentMethodRights); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The address of a `custom` route; empty for the others.
    [[nodiscard]] QUrl url() const
    {
        const auto* c = std::get_if<Custom>(&m_value);
        return c ? c->url : QUrl();
    }
    // The cause of a `fallback` route.
    [[nodiscard]] std::optional<FallbackType> fallbackType() const
    {
        const auto* f = std::get_if<Fallback>(&m_value);
        return f ? std::optional<FallbackType>(f->type) : std::nullopt;
    }
    // The sheet asks the buyer before following these.
    [[nodiscard]] bool shouldShowAlert() const
    {
        return m_kind == Kind::custom || m_kind == Kind::addCard || m_kind == Kind::addShippingAddress;
    }
    // The case and its payload, for the sheet's debug line: "custom(url: https://shop.example/cart)",
    // "fallback(type: eligibilityFailure)", "addCard". A custom address is shown without its query and
    // fragment, where tokens may travel.
    [[nodiscard]] std::string description() const;

    friend bool operator==(const WebRoute& a, const WebRoute& b)
    {
        return a.m_kind == b.m_kind && a.url() == b.url() && a.fallbackType() == b.fallbackType();
    }

private:
    struct Custom {
        QUrl url;
    };
    struct Fallback {
        FallbackType type;
    };
    explicit WebRoute(Custom c) : m_kind(Kind::custom), m_value(std::move(c)) {}
    explicit WebRoute(Fallback f) : m_kind(Kind::fallback), m_value(f) {}
    explicit WebRoute(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::variant<std::monostate, Custom, Fallback> m_value;
};

} // namespace molvan
