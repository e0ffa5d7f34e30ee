#include "FuzzDecode.h"
#include "models/payload/StartupResponses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<LSATResult>(data, size, [](const LSATResult& r) { volatile bool b = r.upgradeLowScopeAccessToken(); (void)b; });
}
