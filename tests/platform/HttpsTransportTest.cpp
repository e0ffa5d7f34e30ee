// The transport over TLS, against the loopback server behind a TLS front: certificates are checked,
// HTTP/1.1 keeps header case, and an https request never goes on over plain http.
#include "platform/http/QtHttpTransport.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TlsLoopbackFront.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::http;
using molvan::test::LoopbackServer;
using molvan::test::TlsLoopbackFront;
using molvan::test::TrustTestCertificate;

namespace {

class HttpsTransportTest : public ::testing::Test {
protected:
    HttpOutcome fetch(HttpRequest request)
    {
        auto slot = std::make_shared<std::optional<HttpOutcome>>();
        transport.send(std::move(request), [slot](HttpOutcome o) { *slot = std::move(o); });
        EXPECT_TRUE(test::pumpUntil([&] { return slot->has_value(); }));
        return slot->value_or(HttpOutcome{});
    }

    LoopbackServer server;
    TlsLoopbackFront tls{server.port()};
    QtHttpTransport transport;
};

} // namespace

TEST_F(HttpsTransportTest, ATrustedCertificateCarriesTheExchangeWithHeadersAsWritten)
{
    TrustTestCertificate trust;
    server.expect("POST", "/graphql", {.status = 200, .headers = {{"Molvan-Debug-Id", "dbg-tls"}}, .body = "{}"});

    // The front offers HTTP/2 first: the exchange only works if the transport speaks HTTP/1.1.
    const auto outcome = fetch({.method = "POST",
                                .url = tls.url("/graphql"),
                                .headers = {{"x-molvan-internal-euat", ""}, {"Origin", "https://web.example"}},
                                .body = "{}",
                                .carriesToken = true});

    ASSERT_FALSE(outcome.error) << outcome.error->description();
    EXPECT_EQ(outcome.response->headers.exactValue("Molvan-Debug-Id"), "dbg-tls");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].exactHeader("x-molvan-internal-euat"), "");
    EXPECT_EQ(server.requests()[0].exactHeader("Origin"), "https://web.example");
}

TEST_F(HttpsTransportTest, AnUntrustedCertificateIsRefusedWhateverTheProcessDefaultSays)
{
    EXPECT_EQ(fetch({.url = tls.url("/graphql")}).error->kind(), HttpErrorKind::tlsFailure);

    // A process default that waives the check changes nothing (a fresh transport, so no connection of
    // the first attempt is reused).
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration lax = saved;
    lax.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslConfiguration::setDefaultConfiguration(lax);
    auto slot = std::make_shared<std::optional<HttpOutcome>>();
    {
        QtHttpTransport fresh;
        fresh.send({.url = tls.url("/graphql")}, [slot](HttpOutcome o) { *slot = std::move(o); });
        EXPECT_TRUE(test::pumpUntil([&] { return slot->has_value(); }));
    }
    QSslConfiguration::setDefaultConfiguration(saved);
    const auto outcome = slot->value_or(HttpOutcome{});

    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::tlsFailure) << outcome.error->description();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpsTransportTest, ARedirectFromHttpsToHttpIsRefused)
{
    TrustTestCertificate trust;
    const std::string plain = server.url("/plain").toString().toStdString();
    server.expect("GET", "/from", {.status = 302, .headers = {{"Location", plain}}});

    const auto outcome = fetch({.url = tls.url("/from")});

    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::redirectRefused) << outcome.error->description();
    EXPECT_EQ(outcome.response->statusCode, 302);
    EXPECT_EQ(server.requestCount(), 1u); // /plain was never asked for
}
