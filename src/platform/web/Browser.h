#pragma once

#include <QUrl>

#include <functional>

namespace molvan::platform {

// The in-app browser of the web fallback: the desktop's own browser, reached through the URL opener
// (so tests record instead of opening). Only https, or http to loopback, is opened.
//
//   Browser::open(checkoutURL, [](bool opened) { if (!opened) showError(); });
class Browser {
public:
    static void open(const QUrl& url, std::function<void(bool opened)> completion);
};

} // namespace molvan::platform
