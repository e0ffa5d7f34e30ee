#pragma once

#include <QUrl>

#include <functional>

namespace molvan::platform {

// Asks the system to open a URL outside the app (the desktop's browser or the handler of its scheme), and
// says afterwards whether it could. The completion always runs once, on the main queue, on a later turn.
// Callers check URLs from outside (https or loopback only) before they get here.
//
//   UrlOpener::current().open(url, [](bool opened) { ... });
//   test::FakeUrlOpener opener;   // installs itself, records, never opens a browser
class UrlOpener {
public:
    using Completion = std::function<void(bool opened)>;

    virtual ~UrlOpener() = default;
    virtual void open(const QUrl& url, Completion completion) = 0;

    // The installed opener; by default the one over QDesktopServices.
    [[nodiscard]] static UrlOpener& current();
    // Installs an opener for the whole process (tests); nullptr puts the system one back.
    static void install(UrlOpener* opener);
};

} // namespace molvan::platform
