#include "CTestHarness.h"

#include "../EntryFakes.h"
#include "config/CheckoutConfig.h"
#include "entry/SDK.h"
#include "events/Events.h"

#include <QApplication>

#include <memory>
#include <string>

namespace {

using namespace molvan;

int g_argc = 1;
char g_name[] = "molvan-test-entry-c";
char* g_argv[] = {g_name, nullptr};
QApplication* g_app = nullptr;
std::shared_ptr<test::FakeSession> g_session;
std::string g_answer;

} // namespace

extern "C" {

void harness_begin(void)
{
    g_app = new QApplication(g_argc, g_argv);
    g_session = test::FakeSession::install();
    g_session->held = {"Authenticate"};
}

void harness_end(void)
{
    SDK::reset();
    harness_pump();
    SessionAccess::install(nullptr);
    g_session.reset();
    delete g_app;
    g_app = nullptr;
}

void harness_pump(void)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

int harness_steps_run(void)
{
    return g_session ? static_cast<int>(g_session->ran.size()) : 0;
}

const char* harness_authenticate(void)
{
    g_answer = "(no callback)";
    auto config = g_session ? g_session->config() : nullptr;
    if (!config || !config->onAuthenticate())
        return g_answer.c_str();
    config->onAuthenticate()([](std::optional<std::string> token, ErrorPtr error) {
        g_answer = error ? "error:" + error->description() : token.value_or("");
    });
    return g_answer.c_str();
}

void harness_approve(const char* payer_id, const char* ec_token, const char* intent)
{
    g_session->m_intent = intent ? std::optional<std::string>(intent) : std::nullopt;
    auto result = test::approvedAnswer(payer_id ? std::optional<std::string>(payer_id) : std::nullopt,
                                       ec_token ? std::optional<std::string>(ec_token) : std::nullopt);
    Events::fire(EventTypeData::sdkApprovePayment{.result = result, .error = nullptr});
}

void harness_fail(const char* description, const char* fetch_payload_debug_id)
{
    if (fetch_payload_debug_id)
        g_session->correlationIDs()->setFetchPayloadDebugID(fetch_payload_debug_id);
    Events::fire(EventTypeData::onError{makeError(description)});
}

void harness_cancel(void)
{
    SDK::invalidatePaysheetSession();
}

} // extern "C"
