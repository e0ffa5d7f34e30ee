#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace molvan::test {

namespace {

// How long the server may take to come up, and to go down once asked; only bounds, so a broken
// machine fails the program instead of hanging it.
constexpr int startBoundMs = 20000;
constexpr int stopBoundMs = 5000;

std::optional<int> number(std::string_view text, int least = 1)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        return std::nullopt;
    return value;
}

// Waits for the child to end, at most `boundMs`; true once it has.
bool reaped(pid_t child, int boundMs)
{
    for (int waited = 0; waited <= boundMs; waited += 20) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno == ECHILD))
            return true;
        ::usleep(20 * 1000);
    }
    return false;
}

void stop(pid_t server)
{
    ::kill(server, SIGTERM);
    if (!reaped(server, stopBoundMs)) {
        ::kill(server, SIGKILL);
        reaped(server, stopBoundMs);
    }
}

// The desktop's font resolution, which the toolkit reads from the server's resources. Without the
// resource tool the screen keeps its physical resolution only, and the run says so.
void setFontResolution(const std::string& display, int dpi)
{
    const std::string command = "xrdb -display " + display + " -merge";
    FILE* pipe = ::popen(command.c_str(), "w");
    if (!pipe) {
        std::fprintf(stderr, "VirtualDisplay: cannot run xrdb; Xft.dpi is not set\n");
        return;
    }
    std::fprintf(pipe, "Xft.dpi: %d\n", dpi);
    if (::pclose(pipe) != 0)
        std::fprintf(stderr, "VirtualDisplay: xrdb failed; Xft.dpi is not set\n");
}

} // namespace

std::optional<VirtualDisplay::Screen> VirtualDisplay::parse(const std::string& text)
{
    const std::string_view all(text);
    const auto at = all.find('@');
    const std::string_view size = all.substr(0, at);
    const auto x = size.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = number(size.substr(0, x));
    const auto height = number(size.substr(x + 1));
    const auto dpi = at == std::string_view::npos ? std::optional<int>(96) : number(all.substr(at + 1));
    if (!width || !height || !dpi)
        return std::nullopt;
    return Screen{.size = QSize(*width, *height), .dpi = *dpi};
}

std::expected<std::unique_ptr<VirtualDisplay>, std::string> VirtualDisplay::start(const Screen& screen)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::unexpected(std::string("no pipe: ") + std::strerror(errno));
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    const std::string fd = std::to_string(fds[1]);
    const std::string geometry = std::to_string(screen.size.width()) + "x" + std::to_string(screen.size.height()) + "x24";
    const std::string dpi = std::to_string(screen.dpi);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-dpi", dpi.c_str(),
                          "-nolisten", "tcp", "-noreset", nullptr};
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::unexpected(std::string("cannot fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::close(fds[0]);
        // The server goes when the test program does, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        // Its chatter (keyboard maps, extensions) is not the test's.
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execvp("Xvfb", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes the display number it took, then a newline, once it accepts connections.
    std::string written;
    for (int waited = 0; written.find('\n') == std::string::npos && waited < startBoundMs; waited += 100) {
        pollfd ready{.fd = fds[0], .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        written.append(buffer, std::size_t(n));
    }
    ::close(fds[0]);
    const auto newline = written.find('\n');
    const auto display = newline == std::string::npos ? std::nullopt : number(std::string_view(written).substr(0, newline), 0);
    if (!display) {
        stop(child);
        return std::unexpected(std::string("Xvfb did not start (is the xvfb package installed?)"));
    }
    std::unique_ptr<VirtualDisplay> started(new VirtualDisplay(child, ":" + std::to_string(*display)));
    setFontResolution(started->name(), screen.dpi);
    return started;
}

VirtualDisplay::~VirtualDisplay()
{
    stop(m_server);
}

} // namespace molvan::test
