#pragma once

#include "platform/dispatch/Dispatch.h"
#include "platform/notifications/AppNotifications.h"
#include "ui/foundation/Colors.h"

#include <QAbstractButton>

#include <functional>

namespace molvan {

// A closure for a button's taps, kept as long as the button; it receives the button.
//
//   addAction(button, [](QAbstractButton* b) { b->setEnabled(false); });
void addAction(QAbstractButton* button, std::function<void(QAbstractButton*)> action);

// The button's background and title colours from the colour sheet: the title takes the sheet's own
// buttonNormalText entry when asked for it over a background that is not clear.
void applyMolvanConfig(QAbstractButton* button, ColorType buttonColor, ColorType labelColor);

// The notice the sheet observes for going to the background.
inline constexpr platform::AppNotification resignNotification = platform::AppNotification::willResignActive;

// The key window's top safe-area inset; 0 without a key window.
[[nodiscard]] double topSafeAreaInset();

} // namespace molvan
