#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace molvan::test {

namespace {

constexpr std::size_t kMaxHead = 64 * 1024;

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> findHeader(const HeaderList& headers, std::string_view name, bool exact)
{
    for (const auto& [n, v] : headers) {
        if (exact ? n == name : sameName(n, name))
            return v;
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

const char* reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 599: return "Unexpected Request";
    default: return "Status";
    }
}

std::string chunkOf(std::string_view data)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return std::string(size) + std::string(data) + "\r\n";
}

// Reads from a connection, keeping what came past the current request for the next one.
class Reader {
public:
    explicit Reader(int fd) : m_fd(fd) {}

    // Appends more bytes; false at end of stream or error.
    bool fill()
    {
        char buf[16 * 1024];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_data.append(buf, static_cast<std::size_t>(n));
            return true;
        }
    }

    std::optional<std::string> line()
    {
        for (;;) {
            const auto end = m_data.find("\r\n");
            if (end != std::string::npos) {
                std::string out = m_data.substr(0, end);
                m_data.erase(0, end + 2);
                return out;
            }
            if (m_data.size() > kMaxHead || !fill())
                return std::nullopt;
        }
    }

    std::optional<std::string> take(std::size_t count)
    {
        while (m_data.size() < count) {
            if (!fill())
                return std::nullopt;
        }
        std::string out = m_data.substr(0, count);
        m_data.erase(0, count);
        return out;
    }

    bool hasNothingPending() const { return m_data.empty(); }

private:
    int m_fd;
    std::string m_data;
};

std::optional<RecordedRequest> readRequest(Reader& reader)
{
    auto requestLine = reader.line();
    if (!requestLine)
        return std::nullopt;
    RecordedRequest request;
    const auto sp1 = requestLine->find(' ');
    const auto sp2 = requestLine->find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return std::nullopt;
    request.method = requestLine->substr(0, sp1);
    request.target = requestLine->substr(sp1 + 1, sp2 - sp1 - 1);
    const auto q = request.target.find('?');
    request.path = request.target.substr(0, q);
    if (q != std::string::npos)
        request.query = request.target.substr(q + 1);

    for (;;) {
        auto line = reader.line();
        if (!line)
            return std::nullopt;
        if (line->empty())
            break;
        const auto colon = line->find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        std::string name = line->substr(0, colon);
        std::string value = line->substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        request.headers.emplace_back(std::move(name), std::move(value));
    }

    if (auto te = findHeader(request.headers, "Transfer-Encoding", false); te && sameName(*te, "chunked")) {
        for (;;) {
            auto sizeLine = reader.line();
            if (!sizeLine)
                return std::nullopt;
            const std::size_t size = std::stoul(*sizeLine, nullptr, 16);
            if (size == 0) {
                reader.line(); // the empty line after the last chunk (no trailers from our clients)
                break;
            }
            auto data = reader.take(size + 2);
            if (!data)
                return std::nullopt;
            request.body += data->substr(0, size);
        }
    } else if (auto length = findHeader(request.headers, "Content-Length", false)) {
        auto data = reader.take(std::stoul(*length));
        if (!data)
            return std::nullopt;
        request.body = std::move(*data);
    }
    return request;
}

std::string headOf(int status, const HeaderList& headers)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    return head;
}

} // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    return findHeader(headers, name, false);
}

std::optional<std::string> RecordedRequest::exactHeader(std::string_view name) const
{
    return findHeader(headers, name, true);
}

void ServerStream::send(std::string chunk)
{
    {
        std::lock_guard lock(m_mutex);
        m_ops.emplace_back(Op::chunk, std::move(chunk));
    }
    m_cv.notify_all();
}

void ServerStream::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_ops.emplace_back(Op::finish, std::string());
    }
    m_cv.notify_all();
}

void ServerStream::drop()
{
    {
        std::lock_guard lock(m_mutex);
        m_ops.emplace_back(Op::drop, std::string());
    }
    m_cv.notify_all();
}

LoopbackServer::LoopbackServer()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0 || ::pipe(m_wakePipe) != 0) {
        ADD_FAILURE() << "loopback server: cannot create sockets: " << std::strerror(errno);
        return;
    }
    const int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listenFd, 64) != 0) {
        ADD_FAILURE() << "loopback server: cannot listen: " << std::strerror(errno);
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    stop();
    if (!m_tolerateUnexpected) {
        for (const auto& r : m_unexpected)
            ADD_FAILURE() << "loopback server got an unexpected request: " << r.method << " " << r.target;
    }
}

void LoopbackServer::stop()
{
    if (m_stopping.exchange(true))
        return;
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        for (auto& e : m_expectations) {
            if (e.stream)
                e.stream->m_cv.notify_all();
        }
    }
    m_cv.notify_all();
    if (m_wakePipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &byte, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        for (int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
        threads = std::move(m_connectionThreads);
    }
    for (auto& t : threads)
        t.join();
    for (int fd : {m_listenFd, m_wakePipe[0], m_wakePipe[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void LoopbackServer::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (m_stopping.load() || (fds[1].revents & POLLIN))
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(m_mutex);
        if (m_stopping.load()) {
            ::close(fd);
            return;
        }
        m_openFds.push_back(fd);
        const std::size_t connection = ++m_connectionCount;
        m_connectionThreads.emplace_back([this, fd, connection] { serveConnection(fd, connection); });
    }
}

void LoopbackServer::expect(std::string method, std::string path, ScriptedResponse response, int times)
{
    std::lock_guard lock(m_mutex);
    m_expectations.push_back({std::move(method), std::move(path), std::move(response), nullptr, nullptr, times});
}

void LoopbackServer::expectWith(std::string method, std::string path, Responder responder, int times)
{
    std::lock_guard lock(m_mutex);
    m_expectations.push_back({std::move(method), std::move(path), {}, std::move(responder), nullptr, times});
}

std::shared_ptr<ServerStream> LoopbackServer::expectStream(std::string method, std::string path, int status,
                                                           HeaderList headers)
{
    auto stream = std::make_shared<ServerStream>();
    ScriptedResponse head{.status = status, .headers = std::move(headers)};
    std::lock_guard lock(m_mutex);
    m_expectations.push_back({std::move(method), std::move(path), std::move(head), nullptr, stream, 1});
    return stream;
}

QUrl LoopbackServer::url(std::string_view pathAndQuery) const
{
    const std::string text = "http://127.0.0.1:" + std::to_string(m_port) + std::string(pathAndQuery);
    return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LoopbackServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

std::vector<RecordedRequest> LoopbackServer::unexpectedRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_unexpected;
}

std::vector<std::string> LoopbackServer::unmetExpectations() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& e : m_expectations) {
        if (e.remaining != 0)
            out.push_back(e.method + " " + e.path);
    }
    return out;
}

void LoopbackServer::releaseHeld()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_cv.notify_all();
}

bool LoopbackServer::waitInterruptibly(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_mutex);
    m_cv.wait_for(lock, delay, [this] { return m_stopping.load(); });
    return !m_stopping.load();
}

bool LoopbackServer::waitForRelease()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_released || m_stopping.load(); });
    return !m_stopping.load();
}

void LoopbackServer::serveConnection(int fd, std::size_t connection)
{
    // A TLS handshake (a record of type 22) gets what a plain HTTP server answers it: a 400 and a close.
    char first = 0;
    if (::recv(fd, &first, 1, MSG_PEEK) == 1 && first == 0x16) {
        writeAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::shutdown(fd, SHUT_RDWR);
        std::lock_guard lock(m_mutex);
        m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
        ::close(fd);
        return;
    }
    Reader reader(fd);
    for (;;) {
        std::optional<RecordedRequest> request;
        try {
            request = readRequest(reader);
        } catch (const std::exception&) {
            // A size field that is not a number: not HTTP we can answer.
        }
        if (!request)
            break;

        std::optional<ScriptedResponse> response;
        Responder responder;
        std::shared_ptr<ServerStream> stream;
        request->connection = connection;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(*request);
            auto it = std::find_if(m_expectations.begin(), m_expectations.end(), [&](const Expectation& e) {
                return e.remaining != 0 && e.method == request->method && e.path == request->path;
            });
            if (it == m_expectations.end()) {
                m_unexpected.push_back(*request);
            } else {
                if (it->remaining > 0)
                    --it->remaining;
                response = it->response;
                responder = it->responder;
                stream = it->stream;
            }
        }
        if (responder)
            response = responder(*request); // outside the lock: it may read the records

        bool keepOpen = true;
        if (stream) {
            serveStream(fd, *stream, response->status, response->headers);
            keepOpen = false;
        } else if (response) {
            serveScripted(fd, *response, keepOpen);
        } else {
            const std::string body = "unexpected request: " + request->method + " " + request->target;
            writeAll(fd, headOf(599, {{"Content-Length", std::to_string(body.size())}}) + body);
        }
        if (auto c = request->header("Connection"); c && sameName(*c, "close"))
            keepOpen = false;
        if (!keepOpen || m_stopping.load())
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
    std::lock_guard lock(m_mutex);
    m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
    ::close(fd);
}

void LoopbackServer::serveScripted(int fd, const ScriptedResponse& response, bool& keepOpen)
{
    using Drop = ScriptedResponse::Drop;
    using Framing = ScriptedResponse::Framing;
    if (response.delay.count() > 0 && !waitInterruptibly(response.delay)) {
        keepOpen = false;
        return;
    }
    if (response.hold && !waitForRelease()) {
        keepOpen = false;
        return;
    }
    if (response.drop == Drop::beforeHead) {
        keepOpen = false;
        return;
    }

    HeaderList headers = response.headers;
    const bool hasLength = findHeader(headers, "Content-Length", false).has_value();
    const bool hasEncoding = findHeader(headers, "Transfer-Encoding", false).has_value();
    if (response.framing == Framing::contentLength && !hasLength)
        headers.emplace_back("Content-Length", std::to_string(response.declaredLength.value_or(response.body.size())));
    if (response.framing == Framing::chunked && !hasEncoding)
        headers.emplace_back("Transfer-Encoding", "chunked");
    if (response.framing == Framing::closeDelimited) {
        headers.emplace_back("Connection", "close");
        keepOpen = false;
    }
    if (!writeAll(fd, headOf(response.status, headers))) {
        keepOpen = false;
        return;
    }
    if (response.drop == Drop::afterHead) {
        keepOpen = false;
        return;
    }

    std::string_view body = response.body;
    if (response.drop == Drop::midBody) {
        body = body.substr(0, body.size() / 2);
        keepOpen = false;
    }
    if (response.framing == Framing::chunked) {
        // In slices of 16 KiB, the way a server streams a body it makes as it goes.
        for (std::size_t at = 0; at < body.size(); at += 16 * 1024) {
            if (!writeAll(fd, chunkOf(body.substr(at, 16 * 1024)))) {
                keepOpen = false;
                return;
            }
        }
        if (response.drop == Drop::none)
            writeAll(fd, "0\r\n\r\n");
    } else {
        writeAll(fd, body);
    }
    if (response.declaredLength && *response.declaredLength != response.body.size())
        keepOpen = false;
}

void LoopbackServer::serveStream(int fd, ServerStream& stream, int status, const HeaderList& headers)
{
    HeaderList all = headers;
    all.emplace_back("Transfer-Encoding", "chunked");
    if (!writeAll(fd, headOf(status, all))) {
        stream.m_clientClosed = true;
        return;
    }
    stream.m_open = true;
    for (;;) {
        std::optional<std::pair<ServerStream::Op, std::string>> op;
        {
            std::unique_lock lock(stream.m_mutex);
            stream.m_cv.wait_for(lock, std::chrono::milliseconds(10),
                                 [&] { return !stream.m_ops.empty() || m_stopping.load(); });
            if (!stream.m_ops.empty()) {
                op = std::move(stream.m_ops.front());
                stream.m_ops.pop_front();
            }
        }
        if (m_stopping.load())
            return;
        // A readable socket with nothing to read means the client has closed its end.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char byte;
            const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                stream.m_clientClosed = true;
                return;
            }
        }
        if (!op)
            continue;
        switch (op->first) {
        case ServerStream::Op::chunk:
            if (op->second.empty())
                break; // a chunk of size zero would end the answer
            if (!writeAll(fd, chunkOf(op->second))) {
                stream.m_clientClosed = true;
                return;
            }
            ++stream.m_written;
            break;
        case ServerStream::Op::finish:
            writeAll(fd, "0\r\n\r\n");
            return;
        case ServerStream::Op::drop:
            return;
        }
    }
}

} // namespace molvan::test
