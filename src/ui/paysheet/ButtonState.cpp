#include "ui/paysheet/ButtonState.h"

#include "lifecycle/EngineServices.h"

namespace molvan {

ButtonStateKey defaultButtonState()
{
    auto engine = EngineServices::current();
    return engine && engine->payMode() == PayMode::payNow ? ButtonStateKey::payNow : ButtonStateKey::continue_;
}

} // namespace molvan
