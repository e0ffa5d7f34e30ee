#include "core/RawHeadCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace molvan::sandbox {

namespace {

int portOf(const sockaddr_storage& a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

class RawHeadCapture::Queue final : public httplib::TaskQueue {
public:
    Queue(RawHeadCapture& capture, std::size_t threads)
        : m_capture(capture)
        , m_pool(threads)
    {
    }

    void enqueue(std::function<void()> fn) override
    {
        // Called right after accept, on the accepting thread: the connection just accepted is the only
        // server-side socket not seen before.
        auto connection = m_capture.newestConnection();
        m_pool.enqueue([this, connection, fn = std::move(fn)] {
            if (connection)
                m_capture.readHead(connection->first, connection->second);
            fn();
        });
    }
    void shutdown() override { m_pool.shutdown(); }

private:
    RawHeadCapture& m_capture;
    httplib::ThreadPool m_pool;
};

httplib::TaskQueue* RawHeadCapture::makeTaskQueue(std::size_t threads)
{
    return new Queue(*this, threads);
}

std::optional<std::pair<int, int>> RawHeadCapture::newestConnection()
{
    std::set<std::pair<int, int>> current;
    std::optional<std::pair<int, int>> fresh;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local {}, peer {};
        socklen_t localLen = sizeof(local), peerLen = sizeof(peer);
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || portOf(local) != m_port)
            continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue; // the listening socket
        const std::pair<int, int> connection {fd, portOf(peer)};
        current.insert(connection);
        if (!m_known.contains(connection))
            fresh = connection;
    }
    m_known = std::move(current);
    return fresh;
}

void RawHeadCapture::readHead(int fd, int clientPort)
{
    // Look without taking: the server reads the same bytes afterwards.
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<char> buffer(64 * 1024);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
        if (n <= 0)
            return;
        const std::string seen(buffer.data(), static_cast<std::size_t>(n));
        if (auto end = seen.find("\r\n\r\n"); end != std::string::npos) {
            head = seen.substr(0, end);
            break;
        }
        if (static_cast<std::size_t>(n) == buffer.size())
            return; // a head this big is not one of ours
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (head.empty())
        return;
    std::lock_guard lock(m_mutex);
    m_heads[clientPort] = std::move(head);
}

std::optional<std::string> RawHeadCapture::take(int clientPort)
{
    std::lock_guard lock(m_mutex);
    auto it = m_heads.find(clientPort);
    if (it == m_heads.end())
        return std::nullopt;
    std::string head = std::move(it->second);
    m_heads.erase(it);
    return head;
}

RawHeadCapture::HeaderList RawHeadCapture::headerLines(const std::string& head)
{
    HeaderList out;
    std::size_t start = head.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (auto colon = line.find(':'); colon != std::string::npos)
            out.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        start = end;
    }
    return out;
}

} // namespace molvan::sandbox
