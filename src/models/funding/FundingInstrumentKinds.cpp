#include "models/funding/FundingInstrumentKinds.h"

namespace molvan {

std::optional<std::string_view> localizationKey(FundingInstrumentSubType subType)
{
    switch (subType) {
    case FundingInstrumentSubType::checking: return "FUNDING_INSTRUMENT_CHECKING_LABEL";
    case FundingInstrumentSubType::savings: return "FUNDING_INSTRUMENT_SAVINGS_LABEL";
    case FundingInstrumentSubType::balance: return "FUNDING_INSTRUMENT_BALANCE_LABEL";
    case FundingInstrumentSubType::credit: return "FUNDING_INSTRUMENT_CREDIT_LABEL";
    case FundingInstrumentSubType::debit: return "FUNDING_INSTRUMENT_DEBIT_LABEL";
    case FundingInstrumentSubType::provider: return "FUNDING_INSTRUMENT_BANK_LABEL";
    case FundingInstrumentSubType::prepaid: return "FUNDING_INSTRUMENT_PREPAID_LABEL";
    default: return std::nullopt;
    }
}

} // namespace molvan
