#include "FuzzDecode.h"
#include "models/payload/CheckoutCompleteResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<CheckoutSessionResult>(data, size, [](const CheckoutSessionResult& r) { fuzz::walkSession(r.payload()); });
}
