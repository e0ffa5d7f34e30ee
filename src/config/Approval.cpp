#include "molvan/Approval.h"

namespace molvan {

struct Approval::Fields {
    std::string payerID;
    std::string ecToken;
    std::string intent;
};

Approval::Approval(std::string payerID, std::string ecToken, std::string intent)
    : m_fields(std::make_shared<const Fields>(Fields{std::move(payerID), std::move(ecToken), std::move(intent)}))
{
}

Approval::~Approval() = default;
Approval::Approval(const Approval&) = default;
Approval& Approval::operator=(const Approval&) = default;

const std::string& Approval::payerID() const { return m_fields->payerID; }
const std::string& Approval::ecToken() const { return m_fields->ecToken; }
const std::string& Approval::intent() const { return m_fields->intent; }

} // namespace molvan
