#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>
#include <vector>

namespace molvan::test {

// A loopback HTTP/1.1 listener that keeps the exact bytes of each request head and body, so a test can
// see header names and empty values as they went out. Answers every request with `reply` (a whole HTTP
// response) and closes, or holds the connection open without a word when `silent`.
class RawCaptureServer final : public QObject {
public:
    struct Request {
        std::string head; // request line and header lines, up to and without the blank line
        std::string body;
    };

    RawCaptureServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<std::string>();
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                    *buffer += socket->readAll().toStdString();
                    const auto end = buffer->find("\r\n\r\n");
                    if (end == std::string::npos)
                        return;
                    Request r {buffer->substr(0, end), {}};
                    std::size_t length = 0;
                    if (auto at = lower(r.head).find("\r\ncontent-length:"); at != std::string::npos)
                        length = std::stoul(r.head.substr(at + 17));
                    if (buffer->size() < end + 4 + length)
                        return;
                    r.body = buffer->substr(end + 4, length);
                    requests.push_back(r);
                    buffer->clear();
                    if (silent)
                        return;
                    socket->write(reply.data(), static_cast<qint64>(reply.size()));
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()); }

    // The header lines of a request exactly as sent ("Name: value"), without the request line.
    [[nodiscard]] static std::vector<std::string> headerLines(const Request& r)
    {
        std::vector<std::string> lines;
        std::size_t start = r.head.find("\r\n");
        while (start != std::string::npos) {
            start += 2;
            const std::size_t end = r.head.find("\r\n", start);
            lines.push_back(r.head.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end;
        }
        return lines;
    }

    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nMolvan-Debug-Id: raw-debug-1\r\n"
                        "Content-Length: 2\r\nConnection: close\r\n\r\n{}";
    bool silent = false;
    std::vector<Request> requests;

private:
    static std::string lower(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    QTcpServer m_server;
};

} // namespace molvan::test
