#include "support/EngineReset.h"

#include "config/Environment.h"
#include "entry/SDK.h"
#include "lifecycle/SessionAccess.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace molvan::test {

void resetEngine()
{
    SDK::reset();
    pumpEvents();
    SessionAccess::install(nullptr);
    const auto unset = environment::setCustomURLs("", "");
    EXPECT_TRUE(unset) << unset.error();
}

} // namespace molvan::test
