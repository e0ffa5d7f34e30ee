#pragma once

#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace molvan::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as it reached the server: header names in their case and order, empty values kept.
struct RecordedRequest {
    std::string method;
    std::string target; // as on the request line
    std::string path;   // the target before "?"
    std::string query;  // after "?", without it; empty when there is none
    HeaderList headers;
    std::string body;
    // Which connection it came on (1 for the server's first), to tell a reused connection from a new one.
    std::size_t connection = 0;

    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;      // ignoring case
    [[nodiscard]] std::optional<std::string> exactHeader(std::string_view name) const; // exact case
};

// A scripted answer. The server writes the head exactly as given here, adding only Content-Length
// (content-length framing) or Transfer-Encoding (chunked) when the headers lack them.
struct ScriptedResponse {
    enum class Framing { contentLength, chunked, closeDelimited };
    enum class Drop {
        none,
        beforeHead, // read the request, then close without a byte
        afterHead,  // the head, then close
        midBody,    // the head and half the body, then close
    };

    int status = 200;
    HeaderList headers;
    std::string body;
    Framing framing = Framing::contentLength;
    // Content-Length to announce instead of the body's size (a lie the client has to catch).
    std::optional<std::size_t> declaredLength;
    // Waits before the head. Real time: keep it tiny.
    std::chrono::milliseconds delay{0};
    // No answer at all until releaseHeld() or the server stops.
    bool hold = false;
    Drop drop = Drop::none;
};

// A streamed answer (chunked): the head goes out when the request arrives, then each send() becomes one
// chunk on the wire, as the test calls it.
class ServerStream {
public:
    void send(std::string chunk);
    // The terminating chunk: a clean end of the answer.
    void finish();
    // Closes the connection without the terminating chunk.
    void drop();

    // The request has arrived and the head is out.
    [[nodiscard]] bool isOpen() const { return m_open.load(); }
    // The client went away (the server saw the connection close).
    [[nodiscard]] bool clientClosed() const { return m_clientClosed.load(); }
    [[nodiscard]] std::size_t chunksWritten() const { return m_written.load(); }

private:
    friend class LoopbackServer;
    enum class Op { chunk, finish, drop };

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::pair<Op, std::string>> m_ops;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_clientClosed{false};
    std::atomic<std::size_t> m_written{0};
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for one test fixture. It records every request,
// answers the ones it was told to expect with their script, and answers anything else with 599 and a
// test failure (reported when the server is destroyed). Each connection has a thread of its own, so a held
// or streamed answer does not block others. Reading the records is safe from the test thread.
//
//   LoopbackServer server;
//   server.expect("POST", "/graphql", {.status = 200, .headers = {{"Molvan-Debug-Id", "d1"}}, .body = "{}"});
//   send(server.url("/graphql"));
//   ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() == 1; }));
//   EXPECT_EQ(server.requests()[0].exactHeader("x-molvan-internal-euat"), "");
class LoopbackServer {
public:
    static constexpr int anyTimes = -1;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Answers the next `times` requests with this method and path (query ignored) with `response`.
    void expect(std::string method, std::string path, ScriptedResponse response, int times = 1);
    // Same, with the answer made from the request (on the server's thread; keep it quick and self-contained).
    using Responder = std::function<ScriptedResponse(const RecordedRequest&)>;
    void expectWith(std::string method, std::string path, Responder responder, int times = 1);
    // Answers the next such request with a stream the test feeds.
    std::shared_ptr<ServerStream> expectStream(std::string method, std::string path, int status = 200,
                                               HeaderList headers = {{"Content-Type", "text/event-stream"}});

    [[nodiscard]] int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    [[nodiscard]] QUrl url(std::string_view pathAndQuery = "/") const;

    [[nodiscard]] std::vector<RecordedRequest> requests() const;
    [[nodiscard]] std::size_t requestCount() const;
    [[nodiscard]] std::vector<RecordedRequest> unexpectedRequests() const;
    // Expectations with answers left, as "METHOD path".
    [[nodiscard]] std::vector<std::string> unmetExpectations() const;

    // Lets every held answer go out.
    void releaseHeld();
    // Unexpected requests are then not reported as a failure (the test looks at them itself).
    void tolerateUnexpected() { m_tolerateUnexpected = true; }

private:
    struct Expectation {
        std::string method;
        std::string path;
        ScriptedResponse response;
        Responder responder;
        std::shared_ptr<ServerStream> stream;
        int remaining;
    };

    void acceptLoop();
    void serveConnection(int fd, std::size_t connection);
    bool waitInterruptibly(std::chrono::milliseconds delay);
    bool waitForRelease();
    void serveScripted(int fd, const ScriptedResponse& response, bool& keepOpen);
    void serveStream(int fd, ServerStream& stream, int status, const HeaderList& headers);
    void stop();

    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    bool m_tolerateUnexpected = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv; // held answers and delays wait on it
    bool m_released = false;
    std::vector<Expectation> m_expectations;
    std::vector<RecordedRequest> m_requests;
    std::vector<RecordedRequest> m_unexpected;
    std::vector<int> m_openFds;
    std::size_t m_connectionCount = 0;
    std::vector<std::thread> m_connectionThreads;
    std::thread m_acceptThread;
};

} // namespace molvan::test
