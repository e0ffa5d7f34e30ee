#pragma once

#include <QSslCertificate>
#include <QUrl>

#include <memory>
#include <string_view>

class QThread;

namespace molvan::test {

// TLS in front of a plain loopback server: listens on 127.0.0.1 (ephemeral port), completes the TLS
// handshake with a throwaway self-signed certificate for 127.0.0.1 and localhost, and relays the bytes
// to the back server, so everything a LoopbackServer scripts can be reached over https. Runs on a thread
// of its own. The certificate is trusted by nobody unless a test says so (TrustTestCertificate).
//
//   LoopbackServer server;
//   TlsLoopbackFront tls(server.port());
//   TrustTestCertificate trust;
//   send({.url = tls.url("/graphql")});
class TlsLoopbackFront {
public:
    explicit TlsLoopbackFront(int backPort);
    ~TlsLoopbackFront();
    TlsLoopbackFront(const TlsLoopbackFront&) = delete;
    TlsLoopbackFront& operator=(const TlsLoopbackFront&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // "https://127.0.0.1:<port>" followed by `pathAndQuery`.
    [[nodiscard]] QUrl url(std::string_view pathAndQuery = "/") const;

    [[nodiscard]] static QSslCertificate certificate();

    class Relay;

private:
    std::unique_ptr<QThread> m_thread;
    Relay* m_relay = nullptr; // lives on m_thread
    int m_port = 0;
};

// Adds the test certificate to the process's trusted authorities while it lives. Verification stays on:
// the certificate has to match the host like any other.
class TrustTestCertificate {
public:
    TrustTestCertificate();
    ~TrustTestCertificate();
    TrustTestCertificate(const TrustTestCertificate&) = delete;
    TrustTestCertificate& operator=(const TrustTestCertificate&) = delete;
};

} // namespace molvan::test
