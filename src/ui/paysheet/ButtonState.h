#pragma once

#include "ui/foundation/Colors.h"

#include <QString>

#include <functional>

namespace molvan {

// The keys of a page's call-to-action states. (`continue` is a C++ keyword, hence `continue_`.)
enum class ButtonStateKey { base, continue_, addCard, payNow, newShippingAddress, logOut, failed };

// One call-to-action state: what the sheet's wide button shows and does. A value: copies share the
// action.
//
//   ButtonState pay{I18n::payNow(), CTAButtonColors::blue, [](const ButtonState&) { SDK::finishing(); }};
struct ButtonState {
    QString buttonText;
    CTAButtonColors buttonColor = CTAButtonColors::blue;
    std::function<void(const ButtonState&)> buttonAction;

    // "Failed" in the error colour, doing nothing: the stand-in when a page has no state for a key.
    [[nodiscard]] static ButtonState failed()
    {
        return {QStringLiteral("Failed"), CTAButtonColors::errorRed, [](const ButtonState&) {}};
    }
};

} // namespace molvan

namespace molvan {

// The state the checkout's button starts from: payNow when the engine's pay mode is pay now (the web
// button's props asked to commit, or the session says so), else continue_; continue_ without an engine.
[[nodiscard]] ButtonStateKey defaultButtonState();

} // namespace molvan
