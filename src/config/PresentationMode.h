#pragma once

namespace molvan {

// How the sheet goes on screen: presented modally over the host's controller, or embedded as its child.
enum class PresentationMode { modal, embedded };

inline constexpr PresentationMode defaultPresentationMode = PresentationMode::modal;

} // namespace molvan
