#pragma once
// An X server of the test program's own (Xvfb), so a test runs on a real X11 display with a desktop's
// screen whatever the machine has: started on a display number the server picks free itself, stopped
// with the object, and taken down with the program if that dies first.
//
//   auto display = test::VirtualDisplay::start({.size = {1280, 900}, .dpi = 100});
//   if (display)
//       ::setenv("DISPLAY", (*display)->name().c_str(), 1);
#include <QSize>

#include <sys/types.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace molvan::test {

class VirtualDisplay final {
public:
    struct Screen {
        QSize size {1280, 900};
        // The screen's dots per inch, as its physical size and as the desktop's font resolution
        // (Xft.dpi), which is what a desktop sets and what the toolkit reads.
        int dpi = 96;
    };

    // "1280x900@96", or "1280x900" (96 dpi).
    [[nodiscard]] static std::optional<Screen> parse(const std::string& text);

    [[nodiscard]] static std::expected<std::unique_ptr<VirtualDisplay>, std::string> start(const Screen& screen);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":<number>", for DISPLAY.
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    VirtualDisplay(pid_t server, std::string name) : m_server(server), m_name(std::move(name)) {}

    pid_t m_server;
    std::string m_name;
};

} // namespace molvan::test
