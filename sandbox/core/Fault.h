#pragma once

#include "core/Json.h"

#include <optional>
#include <string>

namespace molvan::sandbox {

// One fault to inject into the answers of the sandbox. A fault matches a request by path and, for
// GraphQL, by operation name; it is used up after `times` matches (a negative count never runs out).
//
//   Fault f;
//   f.operation = "APPROVE_PAYMENT";
//   f.status = 503;
//   state.addFault(f);
//
// Over HTTP the same fault is POSTed to /__sandbox/faults as
//   {"operation": "APPROVE_PAYMENT", "status": 503, "times": 1}
struct Fault {
    std::optional<std::string> path;      // e.g. "/graphql"; any path when absent
    std::optional<std::string> operation; // e.g. "GET_USER_AND_CHECKOUT_SESSION"; any when absent
    int times = 1;

    std::optional<int> status;          // answer with this status (and `body`, or a GraphQL error body)
    std::optional<std::string> body;    // the exact body to send with `status` (or with 200)
    int delayMs = 0;                    // wait this long before answering
    bool malformed = false;             // answer 200 with a body that is not JSON
    bool emptyBody = false;             // answer 200 with no bytes at all
    bool drop = false;                  // close the connection without any answer
    bool omitDebugId = false;           // leave out the "Molvan-Debug-Id" header

    [[nodiscard]] bool matches(const std::string& requestPath, const std::string& requestOperation) const;
    [[nodiscard]] Json toJson() const;
    // Reads the JSON form above; an unknown member or a member of the wrong type is an error.
    [[nodiscard]] static std::optional<Fault> fromJson(const Json& json, std::string& error);
};

} // namespace molvan::sandbox
