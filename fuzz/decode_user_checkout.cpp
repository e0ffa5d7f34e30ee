#include "FuzzDecode.h"
#include "models/payload/UserCheckoutResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<UserCheckoutResult>(data, size, [](const UserCheckoutResult& r) { fuzz::walkSession(r.payload().session()); volatile auto n = r.issues().size(); (void)n; if (const auto& u = r.payload().user()) { volatile bool b = u->imageURL().has_value(); (void)b; } });
}
