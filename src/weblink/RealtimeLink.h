#pragma once

#include "config/OnApprove.h"
#include "config/OnCancel.h"
#include "config/OnError.h"
#include "molvan/Error.h"

#include <functional>
#include <string>

namespace molvan {

// The realtime-database link between a checkout started from the web payment button and that web page, as
// the entry wires it into the engine: six callbacks, each holding the link weakly (doing nothing once the
// link is gone).
//
// Interface only: the web checkout link (FirebaseConfig) implements it. Until then tests give a fake.
//
//   auto link = config->firebaseConfig();
//   link->onCancelRTDBMessage()(OnCancel{.expressCheckoutToken = "EC-1"});
class RealtimeLink {
public:
    using Authenticate = std::function<void(const std::string& sessionToken)>;
    using ObserveProps = std::function<void(std::function<void(ErrorPtr)> completion)>;
    using StopObserving = std::function<void()>;
    using SendApprove = std::function<void(const OnApprove&)>;
    using SendCancel = std::function<void(const OnCancel&)>;
    using SendError = std::function<void(const OnError&)>;

    virtual ~RealtimeLink() = default;

    [[nodiscard]] virtual Authenticate webSocketAuthentication() = 0;
    [[nodiscard]] virtual ObserveProps observeForSetPropsMessageClosure() = 0;
    [[nodiscard]] virtual StopObserving stopObservingForSetPropsMessageClosure() = 0;
    [[nodiscard]] virtual SendApprove onApproveRTDBMessageClosure() = 0;
    [[nodiscard]] virtual SendCancel onCancelRTDBMessage() = 0;
    [[nodiscard]] virtual SendError onErrorRTDBMessageClosure() = 0;
};

} // namespace molvan
