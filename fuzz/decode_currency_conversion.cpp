#include "FuzzDecode.h"
#include "models/payload/CheckoutCompleteResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace molvan;
    return fuzz::decodeAndWalk<CurrencyConversionResult>(data, size, [](const CurrencyConversionResult& r) {
        volatile bool b = r.state().has_value();
        (void)b;
    });
}
