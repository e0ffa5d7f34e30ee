#pragma once

#include "core/Module.h"

#include <string>

namespace molvan::sandbox {

// The web checkout pages the fallback opens.
//
//   GET /checkoutnow?token=T&redirect_uri=R[&return_uri=U][&ba_token=B][&auto=approve]
//       a small page for the pay token T with a "Pay with Molvan" link to the approval below; with
//       auto=approve it follows that link by itself (for tests that cannot click).
//   GET /checkoutnow/approve?token=T&redirect_uri=R[&return_uri=U][&ba_token=B]
//       marks T approved (the state poll then answers "APPROVED") and redirects (302) to R with the
//       approval's query items: token, PayerID, paymentId, ba_token when given, and return_uri (U, or
//       the sandbox merchant's return page). R must be an absolute address.
//
// Everything echoed into a page is HTML-escaped.
class WebCheckoutModule final : public Module {
public:
    static constexpr const char* kPayerID = "SBXPAYER1";
    static constexpr const char* kDefaultReturnURI = "https://merchant.molvan.example/return";

    [[nodiscard]] std::string name() const override { return "web-checkout"; }
    void registerRoutes(Router& router) override;
};

} // namespace molvan::sandbox
