#include "FuzzDecode.h"
#include "models/payload/CheckoutCompleteResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<CheckoutCompleteResult>(data, size, [](const CheckoutCompleteResult& r) { fuzz::walkSession(r.data().session()); });
}
