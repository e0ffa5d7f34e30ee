#include "FuzzDecode.h"
#include "models/payload/MolvanSessionTokenResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<MolvanSessionTokenResponse>(data, size, [](const MolvanSessionTokenResponse& r) { volatile auto n = std::hash<MolvanSessionTokenResponse>{}(r); (void)n; });
}
