#include "molvan/CorrelationIDs.h"

namespace molvan {

struct CorrelationIDs::Fields {
    std::optional<std::string> fetchPayloadDebugID;
    std::optional<std::string> currencyConversionDebugID;
    std::optional<std::string> finishCheckoutDebugID;
};

CorrelationIDs::CorrelationIDs()
    : m_fields(std::make_unique<Fields>())
{
}

CorrelationIDs::CorrelationIDs(std::optional<std::string> fetchPayload, std::optional<std::string> currencyConversion,
                               std::optional<std::string> finishCheckout)
    : m_fields(std::make_unique<Fields>(Fields{std::move(fetchPayload), std::move(currencyConversion),
                                               std::move(finishCheckout)}))
{
}

CorrelationIDs::~CorrelationIDs() = default;

CorrelationIDs::CorrelationIDs(const CorrelationIDs& other)
    : m_fields(std::make_unique<Fields>(*other.m_fields))
{
}

CorrelationIDs& CorrelationIDs::operator=(const CorrelationIDs& other)
{
    *m_fields = *other.m_fields;
    return *this;
}

const std::optional<std::string>& CorrelationIDs::fetchPayloadDebugID() const { return m_fields->fetchPayloadDebugID; }
void CorrelationIDs::setFetchPayloadDebugID(std::optional<std::string> id) { m_fields->fetchPayloadDebugID = std::move(id); }

const std::optional<std::string>& CorrelationIDs::currencyConversionDebugID() const
{
    return m_fields->currencyConversionDebugID;
}

void CorrelationIDs::setCurrencyConversionDebugID(std::optional<std::string> id)
{
    m_fields->currencyConversionDebugID = std::move(id);
}

const std::optional<std::string>& CorrelationIDs::finishCheckoutDebugID() const { return m_fields->finishCheckoutDebugID; }
void CorrelationIDs::setFinishCheckoutDebugID(std::optional<std::string> id) { m_fields->finishCheckoutDebugID = std::move(id); }

} // namespace molvan
