#include "support/TlsLoopbackFront.h"

#include <QMetaObject>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>

namespace molvan::test {

namespace {

// Self-signed, for 127.0.0.1 and localhost, valid 2020 to 2100. A test identity only: it guards nothing.
constexpr const char* kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBrzCCAVSgAwIBAgICEAAwCgYIKoZIzj0EAwIwJjEkMCIGA1UEAwwbTW9sdmFu
IGxvb3BiYWNrIHRlc3Qgc2VydmVyMCAXDTIwMDEwMTAwMDAwMFoYDzIxMDAwMTAx
MDAwMDAwWjAmMSQwIgYDVQQDDBtNb2x2YW4gbG9vcGJhY2sgdGVzdCBzZXJ2ZXIw
WTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAAToH77cSgqvT57BeiBGW0FZjILFTvz+
aSOtC3j9QG3HG+jFe3O7TWF2AnyPe2jttuR6h2liOujMwBAqxBgeuCYqo3AwbjAM
BgNVHRMBAf8EAjAAMBoGA1UdEQQTMBGHBH8AAAGCCWxvY2FsaG9zdDATBgNVHSUE
DDAKBggrBgEFBQcDATAOBgNVHQ8BAf8EBAMCB4AwHQYDVR0OBBYEFDF7QoaaF9RF
bZ6zKJDVtnrwrGrsMAoGCCqGSM49BAMCA0kAMEYCIQCG0/XMK+GDPiXTZqKU2jZp
DTLMA6QMnhS3EMM9lZjxjwIhALWN6wnNeYz1HKoIQotlLjMx2QCljTK4M/eXIou+
I56u
-----END CERTIFICATE-----
)";

constexpr const char* kPrivateKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgM0kq9wwXZFg6mUgh
xFbSX7C+Deii3F8GFcz7UMcBbdChRANCAAToH77cSgqvT57BeiBGW0FZjILFTvz+
aSOtC3j9QG3HG+jFe3O7TWF2AnyPe2jttuR6h2liOujMwBAqxBgeuCYq
-----END PRIVATE KEY-----
)";

} // namespace

// Accepts TLS connections and pairs each with a plain connection to the back server.
class TlsLoopbackFront::Relay final : public QObject {
public:
    explicit Relay(int backPort) : m_backPort(backPort) {}

    int listen()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate());
        tls.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec, QSsl::Pem));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
        tls.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, "http/1.1"});
        m_server = new QSslServer(this);
        m_server->setSslConfiguration(tls);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { acceptAll(); });
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        return m_server->serverPort();
    }

private:
    void acceptAll()
    {
        while (auto* client = qobject_cast<QSslSocket*>(m_server->nextPendingConnection()))
            pair(client);
    }

    void pair(QSslSocket* client)
    {
        auto* back = new QTcpSocket(client);
        back->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_backPort));
        connect(client, &QIODevice::readyRead, back, [client, back] { back->write(client->readAll()); });
        connect(back, &QIODevice::readyRead, client, [client, back] { client->write(back->readAll()); });
        connect(back, &QAbstractSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        connect(client, &QAbstractSocket::disconnected, client, [client, back] {
            back->abort();
            client->deleteLater();
        });
        if (client->bytesAvailable() > 0)
            back->write(client->readAll());
    }

    int m_backPort;
    QSslServer* m_server = nullptr;
};

TlsLoopbackFront::TlsLoopbackFront(int backPort)
    : m_thread(std::make_unique<QThread>())
{
    m_thread->start();
    m_relay = new Relay(backPort);
    m_relay->moveToThread(m_thread.get());
    QMetaObject::invokeMethod(m_relay, [this] { m_port = m_relay->listen(); }, Qt::BlockingQueuedConnection);
}

TlsLoopbackFront::~TlsLoopbackFront()
{
    QMetaObject::invokeMethod(m_relay, [this] { delete m_relay; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QUrl TlsLoopbackFront::url(std::string_view pathAndQuery) const
{
    const std::string text = "https://127.0.0.1:" + std::to_string(m_port) + std::string(pathAndQuery);
    return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

QSslCertificate TlsLoopbackFront::certificate()
{
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

TrustTestCertificate::TrustTestCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(TlsLoopbackFront::certificate());
    QSslConfiguration::setDefaultConfiguration(config);
}

TrustTestCertificate::~TrustTestCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    auto authorities = config.caCertificates();
    authorities.removeAll(TlsLoopbackFront::certificate());
    config.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(config);
}

} // namespace molvan::test
