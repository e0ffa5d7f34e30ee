#pragma once

#include "molvan/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

class CheckoutConfig;
class CorrelationIDs;

// What the checkout's GraphQL requests (`CheckoutRequests`) ask of the engine that sends them: the
// session they belong to, the records their answers fill in, and the bookkeeping of the one approve
// request.
//
// This is the interface only: the engine implements it and installs it when it is made; until something
// is installed, current() is null and the requests send nothing. Everything runs on the main thread.
//
//   auto context = RequestContext::current();
//   const std::uint64_t serial = context->sessionSerial();
//   ... later, on the answer: if (!context->isCurrentSession(serial)) drop it;
class RequestContext {
public:
    virtual ~RequestContext() = default;

    // The session's configuration (client ID, environment); without one nothing is sent.
    [[nodiscard]] virtual std::shared_ptr<const CheckoutConfig> config() const = 0;
    // Whether the configuration's app identity was verified: only then is the checkout-state poll sent.
    [[nodiscard]] virtual bool configVerified() const = 0;
    // The buyer selections' correlation-ID record; null without a session state.
    [[nodiscard]] virtual std::shared_ptr<CorrelationIDs> correlationIDs() const = 0;
    // The buyer's chosen currency conversion as its wire text ("MOLVAN" or "VENDOR"), if any.
    [[nodiscard]] virtual std::optional<std::string> chosenConversion() const = 0;

    // The serial of the session requests are sent in, and whether the session of `serial` still runs.
    [[nodiscard]] virtual std::uint64_t sessionSerial() const = 0;
    [[nodiscard]] virtual bool isCurrentSession(std::uint64_t serial) const = 0;

    // The approve request: whether this session sent it already; it is being sent now (sent and in
    // flight); its answer arrived (no longer in flight).
    [[nodiscard]] virtual bool approveSent() const = 0;
    virtual void approveSending() = 0;
    virtual void approveAnswered() = 0;
    // Whether a cancel waited for the approve answer; it no longer waits after this.
    virtual bool takeWaitingCancel() = 0;
    // The cancel that waited goes on (the approve request failed).
    virtual void resumeCancel() = 0;

    // The failure of an answer that carries no data ("Data missing"), with what led to it when known.
    [[nodiscard]] virtual ErrorPtr dataMissingError(ErrorPtr cause) const = 0;

    [[nodiscard]] static std::shared_ptr<RequestContext> current();
    static void install(std::shared_ptr<RequestContext> context);
};

} // namespace molvan
