#include "support/HttpFetch.h"

#include "support/Pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace molvan::test {

http::HttpOutcome fetch(http::HttpTransport& transport, http::HttpRequest request)
{
    auto slot = std::make_shared<std::optional<http::HttpOutcome>>();
    transport.send(std::move(request), [slot](http::HttpOutcome o) { *slot = std::move(o); });
    EXPECT_TRUE(pumpUntil([&] { return slot->has_value(); }));
    return slot->value_or(http::HttpOutcome{});
}

} // namespace molvan::test
