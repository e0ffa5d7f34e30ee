#include "FuzzDecode.h"
#include "models/payload/StartupResponses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<ClientConfigResponse>(data, size, [](const ClientConfigResponse& r) { volatile bool b = r.updateClientConfig().has_value(); (void)b; });
}
