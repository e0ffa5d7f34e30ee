#pragma once

// One fuzz target per top-level answer: decode arbitrary bytes, and on success walk what readers walk
// (derived answers, the text form). Any crash, leak, sanitizer report or hang is a finding.

#include "models/core/TextForm.h"
#include "models/session/CheckoutSession.h"
#include "platform/json/Document.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace molvan::fuzz {

template<typename T, typename Walk>
int decodeAndWalk(const std::uint8_t* data, std::size_t size, Walk walk)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = json::Document::decodeTyped<T>(bytes);
    if (decoded) {
        walk(*decoded);
        volatile std::size_t length = models::toString(*decoded).size();
        (void)length;
    } else {
        volatile std::size_t length = decoded.error().description().size();
        (void)length;
    }
    return 0;
}

inline void walkSession(const CheckoutSession& session)
{
    volatile bool sink = false;
    sink = session.selectedPlan() != nullptr;
    sink = session.preferredFundingOption() != nullptr;
    sink = session.selectedAddress() != nullptr;
    sink = session.payMode().has_value();
    for (const auto& option : session.fundingOptions()) {
        for (const auto& [id, plan] : option.planMap())
            sink = option.planWithId(id) != nullptr && plan.isSelected();
        sink = option.fundingInstrument().imageURL().has_value();
        sink = option.fundingInstrument().type().has_value();
        for (const auto& plan : option.allPlans())
            for (const auto& source : plan.fundingSources())
                sink = source.amount().isEmpty();
    }
    if (const auto& cart = session.cart()) {
        sink = cart->cancelURL().has_value() || cart->returnURL().has_value();
        sink = cart->tax().isEmpty() && cart->total().isEmpty();
        for (const auto& item : cart->items())
            sink = item.unitPrice().isEmpty();
    }
    for (const auto& offer : session.creditOffers())
        sink = offer.clickURL().has_value() || offer.dismissURL().has_value() || offer.impressionURL().has_value();
    if (const auto& buyer = session.buyer())
        sink = buyer->imageURL().has_value() || buyer->locale().has_value();
    (void)sink;
}

} // namespace molvan::fuzz
