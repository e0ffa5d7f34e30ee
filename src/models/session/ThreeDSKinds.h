#pragma once

// The kinds a 3-D Secure contingency names: how the step is presented, where the contingency came
// from and why. Held for presence checks; nothing in the checkout builds a request from them.

#include "platform/json/EnumTable.h"

namespace molvan {

enum class ThreeDSPaymentExperience { iframe, redirect, hopfree };

inline constexpr json::EnumTable<ThreeDSPaymentExperience, 3> kThreeDSPaymentExperienceRaw{{{
    {ThreeDSPaymentExperience::iframe, "IFRAME"},
    {ThreeDSPaymentExperience::redirect, "REDIRECT"},
    {ThreeDSPaymentExperience::hopfree, "HOPFREE"},
}}};
constexpr const auto& rawValues(ThreeDSPaymentExperience) { return kThreeDSPaymentExperienceRaw; }

enum class ThreeDSContingencySourceType { unknown, paymentContext, molvanRisk, card, cardState, authorization };

inline constexpr json::EnumTable<ThreeDSContingencySourceType, 6> kThreeDSContingencySourceTypeRaw{{{
    {ThreeDSContingencySourceType::unknown, "UNKNOWN"},
    {ThreeDSContingencySourceType::paymentContext, "PAYMENT_CONTEXT"},
    {ThreeDSContingencySourceType::molvanRisk, "MOLVAN_RISK"},
    {ThreeDSContingencySourceType::card, "CARD"},
    {ThreeDSContingencySourceType::cardState, "CARD_STATE"},
    {ThreeDSContingencySourceType::authorization, "AUTHORIZATION"},
}}};
constexpr const auto& rawValues(ThreeDSContingencySourceType) { return kThreeDSContingencySourceTypeRaw; }

enum class ThreeDSContingencyReasonType { unknown, regulatoryMandate, merchantRequested, molvanPolicy };

inline constexpr json::EnumTable<ThreeDSContingencyReasonType, 4> kThreeDSContingencyReasonTypeRaw{{{
    {ThreeDSContingencyReasonType::unknown, "UNKNOWN"},
    {ThreeDSContingencyReasonType::regulatoryMandate, "REGULATORY_MANDATE"},
    {ThreeDSContingencyReasonType::merchantRequested, "MERCHANT_REQUESTED"},
    {ThreeDSContingencyReasonType::molvanPolicy, "MOLVAN_POLICY"},
}}};
constexpr const auto& rawValues(ThreeDSContingencyReasonType) { return kThreeDSContingencyReasonTypeRaw; }

} // namespace molvan
