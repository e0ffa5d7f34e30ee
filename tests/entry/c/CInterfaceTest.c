/* Drives the checkout's C interface from C: configuration handles, callbacks with user data, the
 * entry's set-and-start, and the payloads the host receives. */
#include "CTestHarness.h"

#include <molvan/mlc.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                              \
        }                                                                            \
    } while (0)

static int same(const char* a, const char* b)
{
    return a && b && strcmp(a, b) == 0;
}

struct Shop {
    int approvals;
    int cancels;
    int errors;
    MLCApproval* kept_approval;
    MLCErrorInfo* kept_error;
    char last_reason[128];
    int last_ends_session;
};

static void on_approve(const MLCApproval* approval, void* user_data)
{
    struct Shop* shop = (struct Shop*)user_data;
    shop->approvals++;
    shop->kept_approval = mlc_approval_retain(approval);
}

static void on_cancel(void* user_data)
{
    ((struct Shop*)user_data)->cancels++;
}

static void on_error(const MLCErrorInfo* info, void* user_data)
{
    struct Shop* shop = (struct Shop*)user_data;
    shop->errors++;
    snprintf(shop->last_reason, sizeof shop->last_reason, "%s", mlc_error_info_reason(info) ? mlc_error_info_reason(info) : "");
    shop->last_ends_session = mlc_error_info_ends_session(info);
    shop->kept_error = mlc_error_info_retain(info);
}


static void authenticate(MLCAuthAnswer* answer, void* user_data)
{
    mlc_auth_answer_send(answer, (const char*)user_data, NULL);
}

static void refuse(MLCAuthAnswer* answer, void* user_data)
{
    (void)user_data;
    mlc_auth_answer_send(answer, NULL, "no buyer");
}

/* A new session over the same shop: every session has one outcome of its own. */
static void start_session(struct Shop* shop)
{
    MLCConfig* config = mlc_config_new("client", "EC-1", "https://shop.example/app", "shop", on_approve, on_cancel,
                                       on_error, shop, MLC_ENVIRONMENT_SANDBOX);
    mlc_config_set_on_authenticate(config, authenticate, "buyer-token");
    mlc_checkout_set_config(config);
    mlc_config_release(config);
    mlc_checkout_start();
}

static void test_configuration_handles(void)
{
    CHECK(mlc_config_new(NULL, "EC", "", "shop", NULL, NULL, NULL, NULL, MLC_ENVIRONMENT_SANDBOX) == NULL);
    CHECK(mlc_config_new("client", "EC", "", "shop", NULL, NULL, NULL, NULL, 7) == NULL);

    MLCConfig* config = mlc_config_new("client", "EC-1", "https://shop.example/app", "shop", NULL, NULL, NULL, NULL,
                                       MLC_ENVIRONMENT_STAGE);
    CHECK(config != NULL);
    CHECK(same(mlc_config_client_id(config), "client"));
    CHECK(same(mlc_config_pay_token(config), "EC-1"));
    CHECK(same(mlc_config_universal_link(config), "https://shop.example/app"));
    CHECK(same(mlc_config_uri_scheme(config), "shop"));
    CHECK(mlc_config_environment(config) == MLC_ENVIRONMENT_STAGE);

    mlc_config_set_pay_token(config, NULL);
    CHECK(mlc_config_pay_token(config) == NULL);
    CHECK(mlc_config_set_environment(config, 4) == 0);
    CHECK(mlc_config_environment(config) == MLC_ENVIRONMENT_STAGE);
    CHECK(mlc_config_set_environment(config, MLC_ENVIRONMENT_LIVE) == 1);

    MLCConfig* other = mlc_config_new("other-client", "EC-2", "https://shop.example/app", "shop", NULL, NULL, NULL,
                                      NULL, MLC_ENVIRONMENT_LIVE);
    CHECK(mlc_config_equal(config, other) == 1);
    mlc_config_set_uri_scheme(other, "shop2");
    CHECK(mlc_config_equal(config, other) == 0);

    CHECK(mlc_set_custom_urls("http://127.0.0.1:8080", "http://127.0.0.1:8080") == 1);
    CHECK(mlc_set_custom_urls("file:///etc", "") == 0);
    CHECK(mlc_set_custom_urls("", "") == 1);

    mlc_config_release(other);
    mlc_config_release(mlc_config_retain(config));
    mlc_config_release(config);
}

static void test_checkout_from_c(void)
{
    struct Shop shop;
    memset(&shop, 0, sizeof shop);
    MLCConfig* config = mlc_config_new("client", "EC-1", "https://shop.example/app", "shop", on_approve, on_cancel,
                                       on_error, &shop, MLC_ENVIRONMENT_SANDBOX);
    mlc_config_set_on_authenticate(config, authenticate, "buyer-token");
    CHECK(mlc_config_has_on_authenticate(config) == 1);

    mlc_checkout_set_config(config);
    mlc_config_release(config); /* the checkout holds its own reference */
    mlc_checkout_start();
    /* The startup list ran up to "Authenticate", where the buyer is asked for. */
    CHECK(harness_steps_run() == 6);
    CHECK(same(harness_authenticate(), "buyer-token"));

    harness_approve("PAYER-1", "EC-1", "CAPTURE");
    CHECK(shop.approvals == 1);
    CHECK(shop.kept_approval != NULL);
    CHECK(same(mlc_approval_payer_id(shop.kept_approval), "PAYER-1"));
    CHECK(same(mlc_approval_ec_token(shop.kept_approval), "EC-1"));
    CHECK(same(mlc_approval_intent(shop.kept_approval), "CAPTURE"));
    mlc_approval_release(shop.kept_approval);
    /* The approval was the session's outcome: nothing after it reaches the shop. */
    harness_fail("too late", NULL);
    harness_cancel();
    CHECK(shop.errors == 0);
    CHECK(shop.cancels == 0);

    start_session(&shop);
    harness_fail("payload failed", "corr-7");
    CHECK(shop.errors == 1);
    CHECK(same(shop.last_reason, "payload failed"));
    CHECK(mlc_error_info_ends_session(shop.kept_error) == 1);
    CHECK(shop.last_ends_session == 1);
    CHECK(mlc_error_info_ends_session(NULL) == 0);
    MLCCorrelationIDs* ids = mlc_error_info_correlation_ids(shop.kept_error);
    CHECK(same(mlc_correlation_ids_fetch_payload_debug_id(ids), "corr-7"));
    CHECK(mlc_correlation_ids_finish_checkout_debug_id(ids) == NULL);
    mlc_error_info_release(shop.kept_error);

    start_session(&shop);
    harness_cancel();
    harness_cancel();
    CHECK(shop.cancels == 1);
    harness_pump();
}

static void test_authentication_error_crosses_back(void)
{
    MLCConfig* config = mlc_config_new("client", "EC-1", "", "shop", NULL, NULL, NULL, NULL, MLC_ENVIRONMENT_SANDBOX);
    mlc_config_set_on_authenticate(config, refuse, NULL);
    mlc_checkout_set_config(config);
    CHECK(same(harness_authenticate(), "error:no buyer"));
    mlc_config_set_on_authenticate(config, NULL, NULL);
    CHECK(mlc_config_has_on_authenticate(config) == 0);
    mlc_config_release(config);
}

static void test_refused_custom_urls_say_why(void)
{
    CHECK(mlc_set_custom_urls("http://shop.example", "") == 0);
    CHECK(same(mlc_custom_urls_refusal(),
               "the custom web URL is refused: plain http is allowed to this machine only; use https"));
    CHECK(mlc_set_custom_urls("", "") == 1);
    CHECK(mlc_custom_urls_refusal() == NULL);
}

int main(void)
{
    harness_begin();
    test_configuration_handles();
    test_checkout_from_c();
    test_authentication_error_crosses_back();
    test_refused_custom_urls_say_why();
    harness_end();
    if (failures) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return EXIT_FAILURE;
    }
    printf("C interface: all checks passed\n");
    return EXIT_SUCCESS;
}
