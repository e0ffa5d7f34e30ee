#pragma once

#include "molvan/CorrelationIDs.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

// What the host's `onError` receives: why the checkout failed, in one line a developer can act on, and
// the correlation IDs of its requests. The reason says what failed and why ("payload request failed:
// connection refused", "approval failed: HTTP 503") and never holds a token or a URL's query. The
// error value behind it stays readable as `cause()`: its description (the platform's wording, e.g.
// "The operation couldn't be completed. (MolvanCheckout.RequestError error 2.)"), domain and code.
// The IDs are the checkout's own record, not a copy: what the checkout writes there later stays visible
// through an ErrorInfo the host already holds.
//
// Every session has exactly one final outcome: `onApprove`, `onCancel`, or an `onError` whose
// endsSession() is true. An error that does not end the session is a report of a failure the checkout
// recovers from (the buyer goes on, or the web page takes over); the final outcome follows it.
//
//   config->setOnError([](const std::shared_ptr<const ErrorInfo>& e) {
//       report(e->reason().value_or(""), e->correlationIDs()->fetchPayloadDebugID());
//       if (e->endsSession())
//           closeOrderScreen();
//   });
class ErrorInfo final {
public:
    // The error value the reason was made from.
    struct Cause {
        std::string description;
        std::string domain;
        std::optional<int> code; // the case number within the domain, when it numbers its cases

        friend bool operator==(const Cause&, const Cause&) = default;
    };

    ErrorInfo(std::optional<std::string> reason, std::shared_ptr<const CorrelationIDs> correlationIDs,
              std::optional<Cause> cause = std::nullopt, bool endsSession = true);
    ~ErrorInfo();
    ErrorInfo(const ErrorInfo&);
    ErrorInfo& operator=(const ErrorInfo&);

    [[nodiscard]] const std::optional<std::string>& reason() const;
    // Never null.
    [[nodiscard]] const std::shared_ptr<const CorrelationIDs>& correlationIDs() const;
    // Absent when no error value stands behind the report (an approval answer that lacks the buyer).
    [[nodiscard]] const std::optional<Cause>& cause() const;
    // True when this is the session's final outcome: nothing more reaches the host for it, and the
    // checkout has ended or is ending. False for a report the session goes on after.
    [[nodiscard]] bool endsSession() const;

private:
    struct Fields;
    // Immutable, so copies share it (the correlation IDs inside stay the checkout's live record).
    std::shared_ptr<const Fields> m_fields;
};

} // namespace molvan
