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
// buttonNormalText entry when asked for it over a background that is not clear. `moreStyle` is added to
// the button's style (" border-radius: 24px;" for a rounded one). Styling a button the way it is already
// styled leaves it alone: a new style sheet makes Qt resolve the button's whole style again.
void applyMolvanConfig(QAbstractButton* button, ColorType buttonColor, ColorType labelColor, QStringView moreStyle = {});

// The notice the sheet observes for going to the background.
inline constexpr platform::AppNotification resignNotification = platform::AppNotification::willResignActive;

// The key window's top safe-area inset; 0 without a key window.
[[nodiscard]] double topSafeAreaInset();

} // namespace molvan
