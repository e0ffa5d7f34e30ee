#pragma once

#include "molvan/Error.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace molvan {

// The one line a host reads for a failure: what failed and why, for a developer to act on.
//
//   ErrorReason::of("payload request", *error);   // "payload request failed: connection refused"
//   ErrorReason::of("approval", *error);          // "approval failed: HTTP 503"
//   ErrorReason::safe(text, {payToken});          // one line, no URL query, no token
class ErrorReason {
public:
    // At most this many characters reach the host; a longer reason is cut and ends in "...".
    static constexpr std::size_t maxLength = 300;

    // "<what> failed: <the error's readable reason>", or the readable reason alone when `what` is empty;
    // made safe().
    [[nodiscard]] static std::string of(std::string_view what, const Error& error,
                                        const std::vector<std::string>& secrets = {});

    // The text made safe to hand out: on one line; every URL in it without its query and fragment (they
    // carry tokens); registered secrets, the given `secrets` and credential-looking pairs redacted.
    [[nodiscard]] static std::string safe(std::string_view text, const std::vector<std::string>& secrets = {});
};

} // namespace molvan
