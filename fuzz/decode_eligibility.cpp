#include "FuzzDecode.h"
#include "models/payload/StartupResponses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<EligibilityResponse>(data, size, [](const EligibilityResponse& r) { volatile auto n = r.ineligibilityReason().size(); (void)n; });
}
