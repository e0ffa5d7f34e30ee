#pragma once
// A buyer's hands on a web page shown inside a widget: find the page, wait for it, read it with a line
// of JavaScript and tap an element of it with a real mouse click. Without a page (no web engine module)
// every helper finds nothing and answers false.
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace molvan::platform {
class WebView;
}

namespace molvan::test {

// The first web view inside `root` that is shown and holds a page, or null.
[[nodiscard]] platform::WebView* shownWebView(QWidget* root);

// The value of a JavaScript expression evaluated in the page's main frame; absent when the page did not
// answer within `bound`.
[[nodiscard]] std::optional<QVariant> evaluateInPage(platform::WebView* view, const QString& expression,
                                                     std::chrono::milliseconds bound = std::chrono::seconds(30));

// The page has finished loading an address that `accept` takes (document complete).
[[nodiscard]] bool waitForPage(platform::WebView* view, const std::function<bool(const QUrl&)>& accept,
                               std::chrono::milliseconds bound = std::chrono::seconds(30));

// Taps the element with the id `elementId` the way a buyer does: its centre is read from the page, then
// a real mouse click lands there (the engine lets a page leave for an app's own address only on a user's
// gesture, which a script's click() is not). A busy machine may drop a click that comes before the
// page's first frame, so it taps again, at most `attempts` times, until `done` holds. Returns done().
//
//   ASSERT_TRUE(test::tapInPage(view, "pay", [&] { return approved(); }));
bool tapInPage(platform::WebView* view, const QString& elementId, const std::function<bool()>& done, int attempts = 40);

} // namespace molvan::test
