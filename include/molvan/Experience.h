#pragma once

namespace molvan {

// How the checkout was entered; chooses only the start's analytics page event.
enum class Experience : int { webToApp = 0, native = 1, hostedWebView = 2 };

} // namespace molvan
