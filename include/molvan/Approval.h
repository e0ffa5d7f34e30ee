#pragma once

#include <memory>
#include <string>

namespace molvan {

// What the host's `onApprove` receives: the payer, the express-checkout token of the approved cart and the
// cart's intent. Made by the checkout only; the host reads it. Its fields live behind the class, so a
// field the checkout adds later changes nothing the host compiled against.
//
//   config->setOnApprove([](const std::shared_ptr<const Approval>& a) { ship(a->ecToken()); });
class Approval final {
public:
    Approval(std::string payerID, std::string ecToken, std::string intent);
    ~Approval();
    Approval(const Approval&);
    Approval& operator=(const Approval&);

    [[nodiscard]] const std::string& payerID() const;
    [[nodiscard]] const std::string& ecToken() const;
    [[nodiscard]] const std::string& intent() const;

private:
    struct Fields;
    // Immutable, so copies share it.
    std::shared_ptr<const Fields> m_fields;
};

} // namespace molvan
