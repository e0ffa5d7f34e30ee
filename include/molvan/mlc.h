/*
 * The checkout's C interface: the same entry as molvan::Checkout, for host code written in C or in any
 * language with a C foreign-function interface.
 *
 * Objects are opaque handles. A handle from a *_new or *_retain call is released with the matching
 * *_release. Callbacks are plain function pointers with a user-data pointer handed back unchanged; they
 * run on the main (GUI) thread. Texts are UTF-8; a text returned by a getter stays valid until the next
 * call of a getter or setter on the same handle, or until the handle is released.
 *
 *   static void approved(const MLCApproval* a, void* shop) { ship(shop, mlc_approval_ec_token(a)); }
 *   static void cancelled(void* shop) { back_to_cart(shop); }
 *   static void failed(const MLCErrorInfo* e, void* shop) { show(shop, mlc_error_info_reason(e)); }
 *
 *   MLCConfig* config = mlc_config_new("client-id", "EC-123", "https://shop.example/app", "shop",
 *                                      approved, cancelled, failed, shop, MLC_ENVIRONMENT_SANDBOX);
 *   mlc_config_set_on_authenticate(config, authenticate, shop);
 *   mlc_config_set_presenter(config, main_window);   the host's top-level QWidget*
 *   mlc_checkout_set_config(config);
 *   mlc_config_release(config);        the checkout keeps its own reference for the session
 *   mlc_checkout_start();
 */
#ifndef MOLVAN_MLC_H
#define MOLVAN_MLC_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MLCConfig MLCConfig;
typedef struct MLCApproval MLCApproval;
typedef struct MLCErrorInfo MLCErrorInfo;
typedef struct MLCCorrelationIDs MLCCorrelationIDs;
typedef struct MLCAuthAnswer MLCAuthAnswer;

typedef enum MLCEnvironment {
    MLC_ENVIRONMENT_LIVE = 0,
    MLC_ENVIRONMENT_SANDBOX = 1,
    MLC_ENVIRONMENT_STAGE = 2,
    MLC_ENVIRONMENT_CUSTOM = 3
} MLCEnvironment;

typedef enum MLCExperience {
    MLC_EXPERIENCE_WEB_TO_APP = 0,
    MLC_EXPERIENCE_NATIVE = 1,
    MLC_EXPERIENCE_HOSTED_WEB_VIEW = 2
} MLCExperience;

/* The host's callbacks. The approval and error handles are valid during the call; retain them to keep
 * them longer. */
typedef void (*mlc_approve_fn)(const MLCApproval* approval, void* user_data);
typedef void (*mlc_cancel_fn)(void* user_data);
typedef void (*mlc_error_fn)(const MLCErrorInfo* info, void* user_data);
typedef void (*mlc_logout_fn)(void* user_data);
/* The checkout asks for the buyer's access token; answer once through mlc_auth_answer_send, now or
 * later, from any thread. */
typedef void (*mlc_authenticate_fn)(MLCAuthAnswer* answer, void* user_data);
/* The web flow asks for a token for the address `uri` (may be NULL). */
typedef void (*mlc_web_authenticate_fn)(const char* uri, MLCAuthAnswer* answer, void* user_data);

/* Configuration. Returns NULL when a required text is NULL or the environment is not one of the four. The
 * three callbacks may be NULL (absent) and share `user_data`. */
MLCConfig* mlc_config_new(const char* client_id, const char* pay_token, const char* universal_link,
                          const char* uri_scheme, mlc_approve_fn on_approve, mlc_cancel_fn on_cancel,
                          mlc_error_fn on_error, void* user_data, int environment);
MLCConfig* mlc_config_retain(MLCConfig* config);
void mlc_config_release(MLCConfig* config);

const char* mlc_config_client_id(MLCConfig* config);
void mlc_config_set_client_id(MLCConfig* config, const char* client_id);
/* NULL when absent. */
const char* mlc_config_pay_token(MLCConfig* config);
/* NULL makes it absent. */
void mlc_config_set_pay_token(MLCConfig* config, const char* pay_token);
const char* mlc_config_universal_link(MLCConfig* config);
void mlc_config_set_universal_link(MLCConfig* config, const char* universal_link);
const char* mlc_config_uri_scheme(MLCConfig* config);
void mlc_config_set_uri_scheme(MLCConfig* config, const char* uri_scheme);
int mlc_config_environment(const MLCConfig* config);
/* Returns 0 (and changes nothing) for a value outside the four environments, 1 otherwise. */
int mlc_config_set_environment(MLCConfig* config, int environment);

/* A NULL function clears the callback. */
void mlc_config_set_on_approve(MLCConfig* config, mlc_approve_fn fn, void* user_data);
void mlc_config_set_on_cancel(MLCConfig* config, mlc_cancel_fn fn, void* user_data);
void mlc_config_set_on_error(MLCConfig* config, mlc_error_fn fn, void* user_data);
void mlc_config_set_on_logout(MLCConfig* config, mlc_logout_fn fn, void* user_data);
void mlc_config_set_on_authenticate(MLCConfig* config, mlc_authenticate_fn fn, void* user_data);
void mlc_config_set_on_web_authenticate(MLCConfig* config, mlc_web_authenticate_fn fn, void* user_data);
int mlc_config_has_on_authenticate(const MLCConfig* config);
/* The window the checkout's sheet is presented over: the host's top-level widget (a QWidget*; for any
 * other widget its top-level window is taken). The checkout does not own it; a window closed meanwhile
 * counts as none. NULL clears it. Without one the checkout presents over the key window that the C++ side
 * registered, if any; with neither it cannot show its sheet, and the host's onError hears why. */
void mlc_config_set_presenter(MLCConfig* config, void* top_level_widget);
/* Whether two configurations are alike: the same environment, universal link and URI scheme. */
int mlc_config_equal(const MLCConfig* a, const MLCConfig* b);

/* Answers an authentication request: the token (NULL when there is none) or an error text (NULL when
 * there is no error). Frees `answer`; call it exactly once. */
void mlc_auth_answer_send(MLCAuthAnswer* answer, const char* token, const char* error_text);

/* The entry: hand over the configuration, then start (the native experience). A finished checkout drops
 * its configuration, so set it again before every start. */
void mlc_checkout_set_config(MLCConfig* config);
void mlc_checkout_start(void);
void mlc_checkout_start_experience(int experience);

/* The custom environment's web and API URLs (scheme, host, optional port; https, or http to loopback).
 * Returns 1 when taken, 0 when refused (mlc_custom_urls_refusal says why). Empty texts unset them. */
int mlc_set_custom_urls(const char* web_url, const char* api_url);
/* Why this thread's last mlc_set_custom_urls was refused, e.g. "the custom web URL is refused: plain http
 * is allowed to this machine only; use https"; NULL when it was taken. Valid until the next call. */
const char* mlc_custom_urls_refusal(void);

/* Approval: the payer, the express-checkout token and the intent. */
const char* mlc_approval_payer_id(const MLCApproval* approval);
const char* mlc_approval_ec_token(const MLCApproval* approval);
const char* mlc_approval_intent(const MLCApproval* approval);
MLCApproval* mlc_approval_retain(const MLCApproval* approval);
void mlc_approval_release(MLCApproval* approval);

/* Error report: the reason (NULL when absent) and the checkout's correlation IDs, valid as long as the
 * error handle is. mlc_error_info_ends_session is 1 when the error is the session's final outcome (nothing
 * more comes for the session), 0 for a report of a failure the checkout goes on after (its final outcome,
 * an approval, a cancel or an error that ends it, follows). */
const char* mlc_error_info_reason(const MLCErrorInfo* info);
int mlc_error_info_ends_session(const MLCErrorInfo* info);
MLCCorrelationIDs* mlc_error_info_correlation_ids(const MLCErrorInfo* info);
MLCErrorInfo* mlc_error_info_retain(const MLCErrorInfo* info);
void mlc_error_info_release(MLCErrorInfo* info);

/* The correlation IDs of the checkout's latest answers; each NULL when absent. They are the checkout's
 * live record: a value may appear after the error was reported. */
const char* mlc_correlation_ids_fetch_payload_debug_id(MLCCorrelationIDs* ids);
const char* mlc_correlation_ids_currency_conversion_debug_id(MLCCorrelationIDs* ids);
const char* mlc_correlation_ids_finish_checkout_debug_id(MLCCorrelationIDs* ids);

#ifdef __cplusplus
}
#endif

#endif /* MOLVAN_MLC_H */
