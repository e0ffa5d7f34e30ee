#pragma once

#include "platform/http/HttpTransport.h"

namespace molvan::test {

// Sends the request and spins the event loop until its outcome arrives; an outcome that never comes fails
// the test and reads as an empty outcome. The outcome lands in shared storage, so a completion arriving
// after a failed wait writes into no dead stack frame.
//
//   const auto outcome = test::fetch(transport, {.url = server.url("/graphql")});
//   EXPECT_EQ(outcome.response->statusCode, 200);
[[nodiscard]] http::HttpOutcome fetch(http::HttpTransport& transport, http::HttpRequest request);

} // namespace molvan::test
