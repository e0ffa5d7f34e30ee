// What a host reads in its onError: what failed and why, in one line, with nothing secret in it.

#include "EntryFakes.h"
#include "events/Events.h"
#include "lifecycle/LifecycleErrors.h"
#include "molvan/Checkout.h"
#include "molvan/ErrorInfo.h"
#include "network/FetchError.h"
#include "network/RequestError.h"
#include "platform/http/HttpError.h"
#include "platform/json/DecodeError.h"
#include "platform/log/Redact.h"
#include "support/EngineReset.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace molvan {
namespace {

const std::string payToken = "EC-7PAYTOKEN4SECRET";
const std::string accessToken = "A21AAsecretBuyerAccessToken";

ErrorPtr httpError(http::HttpErrorKind kind, std::string detail)
{
    return std::make_shared<http::HttpError>(kind, std::move(detail), "POST",
        QUrl("https://api.example/graphql?token=" + QString::fromStdString(payToken)));
}

class HostErrorReasonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = test::FakeSession::install();
        Checkout::set(Config::make("client-1", payToken, "https://shop.example/app", "shop", nullptr, nullptr,
            [this](const std::shared_ptr<const ErrorInfo>& e) { errors.push_back(e); }, Environment::sandbox));
        session->m_authToken = accessToken;
    }
    void TearDown() override
    {
        redact::forgetAll();
        test::resetEngine();
    }

    std::shared_ptr<test::FakeSession> session;
    std::vector<std::shared_ptr<const ErrorInfo>> errors;
};

TEST_F(HostErrorReasonTest, SaysWhatFailedAndWhyForEachKindOfError)
{
    struct Case {
        const char* label;
        ErrorPtr error;
        const char* what;
        const char* reason;
        const char* domain;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"refused connection", RequestError::other(httpError(http::HttpErrorKind::cannotConnect, "connection refused")).shared(),
            "payload request", "payload request failed: connection refused", "MolvanCheckout.RequestError", 2},
        {"time-out", RequestError::other(httpError(http::HttpErrorKind::timedOut, "nothing arrived for 60000 ms")).shared(),
            "payload request", "payload request failed: timed out", "MolvanCheckout.RequestError", 2},
        {"dropped", RequestError::other(httpError(http::HttpErrorKind::connectionLost, "the server closed the connection")).shared(),
            "eligibility request", "eligibility request failed: the server closed the connection", "MolvanCheckout.RequestError", 2},
        {"refused redirect", RequestError::other(httpError(http::HttpErrorKind::redirectRefused, "a redirect from https to http")).shared(),
            "client configuration request", "client configuration request failed: redirect refused: a redirect from https to http",
            "MolvanCheckout.RequestError", 2},
        {"server error", RequestError::statusCode(503).shared(), "approval", "approval failed: HTTP 503",
            "MolvanCheckout.RequestError", 1},
        {"no answer at all", RequestError::statusCode(-1).shared(), "token-upgrade request", "token-upgrade request failed: no HTTP answer",
            "MolvanCheckout.RequestError", 1},
        {"empty 2xx", RequestError::noData().shared(), "payload request", "payload request failed: the answer had no body",
            "MolvanCheckout.RequestError", 3},
        {"undecodable", RequestError::decodingFailure(std::make_shared<json::DecodeError>(json::DecodeError::Kind::keyNotFound,
                            std::string("data.approvePayment.cart"))).shared(),
            "payload request", "payload request failed: the answer did not decode: key not found at data.approvePayment.cart",
            "MolvanCheckout.RequestError", 0},
        {"approval without data", SDKGeneralErrors::unknownError("Data missing").shared(), "approval",
            "approval failed: data missing", "SDKGeneralErrors", 0},
        {"no data after a dropped transfer", SDKGeneralErrors::unknownError("Data missing",
                httpError(http::HttpErrorKind::connectionLost, "the server closed the connection")).shared(),
            "approval", "approval failed: the server closed the connection", "SDKGeneralErrors", 0},
        {"GraphQL errors", FetchError::graphQLError(json::Value::parse(R"([{"message":"INSTRUMENT_DECLINED"},{"message":"retry later"}])")).shared(),
            "approval", "approval failed: GraphQL errors: INSTRUMENT_DECLINED; retry later", "MolvanCheckout.FetchError", 0},
        {"a bare transport error", httpError(http::HttpErrorKind::cannotConnect, "host not found"), "approval",
            "approval failed: host not found", "HttpError", 3},
        {"no window to present over", SDKGeneralErrors::missingViewController().shared(), "",
            "No window to present the checkout over: give the configuration the host's window "
            "(setPresentingViewController, or mlc_config_set_presenter from C)", "SDKGeneralErrors", 3},
        {"the host's own error", makeError("Sign-in was cancelled"), "authentication",
            "authentication failed: sign-in was cancelled", "Error", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        errors.clear();
        Events::fire(EventTypeData::onError{c.error, c.what});
        ASSERT_EQ(errors.size(), 1u);
        const ErrorInfo& info = *errors.front();
        EXPECT_EQ(info.reason(), c.reason);
        EXPECT_EQ(info.correlationIDs(), session->correlationIDs());
        // The error value stays readable as it was raised.
        ASSERT_TRUE(info.cause().has_value());
        EXPECT_EQ(info.cause()->description, c.error->localizedDescription());
        EXPECT_EQ(info.cause()->domain, c.domain);
        EXPECT_EQ(info.cause()->code, c.code);
    }
}

TEST_F(HostErrorReasonTest, TheGenericSentenceStaysTheCauseAndIsNoLongerTheReason)
{
    Events::fire(EventTypeData::onError{RequestError::statusCode(500).shared(), "approval"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->reason(), "approval failed: HTTP 500");
    EXPECT_EQ(errors[0]->cause()->description, "The operation couldn't be completed. (MolvanCheckout.RequestError error 1.)");
}

TEST_F(HostErrorReasonTest, NoTokenOrQueryReachesTheHost)
{
    redact::remember(accessToken);
    const std::string pageWithQuery = "https://www.example.test/checkoutnow?token=" + payToken + "&euat=1#" + accessToken;
    const ErrorPtr cases[] = {
        makeError("could not open " + pageWithQuery),
        makeError("the session " + payToken + " is expired"),
        makeError("Authorization: Bearer " + accessToken + "\nsecond line"),
        FetchError::graphQLError(json::Value::parse(
            R"([{"message":"token )" + payToken + R"( is not valid at https://api.example/x?sig=abc123456789"}])")).shared(),
        RequestError::other(httpError(http::HttpErrorKind::transportFailure, "UnknownNetworkError")).shared(),
    };
    for (const auto& error : cases) {
        errors.clear();
        Events::fire(EventTypeData::onError{error, "payload request"});
        ASSERT_EQ(errors.size(), 1u);
        const ErrorInfo& info = *errors.front();
        ASSERT_TRUE(info.reason().has_value());
        for (const std::string& shown : {*info.reason(), info.cause()->description}) {
            SCOPED_TRACE(shown);
            EXPECT_EQ(shown.find(payToken), std::string::npos);
            EXPECT_EQ(shown.find(accessToken), std::string::npos);
            EXPECT_EQ(shown.find('?'), std::string::npos);
            EXPECT_EQ(shown.find("sig="), std::string::npos);
            EXPECT_EQ(shown.find('\n'), std::string::npos);
        }
        EXPECT_TRUE(info.reason()->starts_with("payload request failed: ")) << *info.reason();
    }
}

} // namespace
} // namespace molvan
