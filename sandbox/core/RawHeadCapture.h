#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace molvan::sandbox {

// Keeps the request head of every connection exactly as the client sent it. The HTTP parser underneath
// drops header lines whose value is empty, and the checkout must send one ("x-molvan-internal-euat" of
// the client-configuration mutation), so the sandbox reads each new connection's head itself, without
// consuming it, before the parser does. Connections carry one request each (the server closes them after
// the answer), so a connection's head is its request's head.
class RawHeadCapture {
public:
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    void setServerPort(int port) { m_port = port; }

    // The head of the request that came from this client port, once; absent when none was read.
    [[nodiscard]] std::optional<std::string> take(int clientPort);
    // The header lines of a head, in order, names as sent, values trimmed, empty ones kept.
    [[nodiscard]] static HeaderList headerLines(const std::string& head);

    // A task queue for the server: it notes the connection just accepted (on the accepting thread), then
    // reads its head on a worker before handing the connection to the server.
    [[nodiscard]] httplib::TaskQueue* makeTaskQueue(std::size_t threads);

private:
    class Queue;

    // The server's side of the connection accepted last: its descriptor and the client's port.
    [[nodiscard]] std::optional<std::pair<int, int>> newestConnection();
    void readHead(int fd, int clientPort);

    int m_port = -1;
    std::set<std::pair<int, int>> m_known; // accepting thread only
    std::mutex m_mutex;
    std::map<int, std::string> m_heads;
};

} // namespace molvan::sandbox
