#pragma once

namespace molvan {

// Where the web fallback shows the web checkout: the desktop's browser, polled for the checkout state
// (`sfSafariViewController`), or a web view inside the sheet that watches for the completion address
// (`wkWebView`, what the sheet uses).
enum class WebExperienceType { sfSafariViewController, wkWebView };

} // namespace molvan
