#pragma once

#include <string>

namespace molvan {

// What the host's `onApprove` receives: the payer, the express-checkout token of the approved cart and the
// cart's intent. Made by the checkout only; the host reads it.
//
//   config->setOnApprove([](const std::shared_ptr<const Approval>& a) { ship(a->ecToken()); });
class Approval final {
public:
    Approval(std::string payerID, std::string ecToken, std::string intent)
        : m_payerID(std::move(payerID))
        , m_ecToken(std::move(ecToken))
        , m_intent(std::move(intent))
    {
    }

    [[nodiscard]] const std::string& payerID() const { return m_payerID; }
    [[nodiscard]] const std::string& ecToken() const { return m_ecToken; }
    [[nodiscard]] const std::string& intent() const { return m_intent; }

private:
    std::string m_payerID;
    std::string m_ecToken;
    std::string m_intent;
};

} // namespace molvan
