// The C interface over the entry: opaque handles around the C++ objects, callbacks bridged both ways.

#include "molvan/mlc.h"

#include "config/Environment.h"
#include "molvan/Approval.h"
#include "molvan/Checkout.h"
#include "molvan/CorrelationIDs.h"
#include "molvan/ErrorInfo.h"
#include "molvan/ViewController.h"
#include "platform/log/Log.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

struct MLCConfig {
    std::shared_ptr<molvan::Config> config;
    std::atomic<int> references{1};
    std::string clientID, payToken, universalLink, uriScheme;
};

struct MLCApproval {
    std::shared_ptr<const molvan::Approval> approval;
};

struct MLCCorrelationIDs {
    std::shared_ptr<const molvan::CorrelationIDs> ids;
    std::string fetchPayload, currencyConversion, finishCheckout;
};

struct MLCErrorInfo {
    std::shared_ptr<const molvan::ErrorInfo> info;
    MLCCorrelationIDs ids;
};

struct MLCAuthAnswer {
    molvan::Config::AuthenticateAnswer answer;
};

namespace {

using namespace molvan;

std::optional<std::string> optionalText(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

const char* cached(std::string& cache, const std::string& value)
{
    cache = value;
    return cache.c_str();
}

const char* cached(std::string& cache, const std::optional<std::string>& value)
{
    if (!value)
        return nullptr;
    return cached(cache, *value);
}

// Why the calling thread's last mlc_set_custom_urls was refused.
std::optional<std::string>& customURLsRefusal()
{
    thread_local std::optional<std::string> refusal;
    return refusal;
}

MLCErrorInfo makeErrorHandle(const std::shared_ptr<const ErrorInfo>& info)
{
    MLCErrorInfo handle;
    handle.info = info;
    handle.ids.ids = info ? info->correlationIDs() : nullptr;
    return handle;
}


} // namespace

extern "C" {

MLCConfig* mlc_config_new(const char* client_id, const char* pay_token, const char* universal_link,
                          const char* uri_scheme, mlc_approve_fn on_approve, mlc_cancel_fn on_cancel,
                          mlc_error_fn on_error, void* user_data, int environment)
{
    const auto env = environment::fromRaw(environment);
    if (!client_id || !pay_token || !universal_link || !uri_scheme || !env)
        return nullptr;
    auto* handle = new MLCConfig;
    handle->config = Config::make(client_id, pay_token, universal_link, uri_scheme, nullptr, nullptr, nullptr, *env);
    mlc_config_set_on_approve(handle, on_approve, user_data);
    mlc_config_set_on_cancel(handle, on_cancel, user_data);
    mlc_config_set_on_error(handle, on_error, user_data);
    return handle;
}

MLCConfig* mlc_config_retain(MLCConfig* config)
{
    if (config)
        config->references.fetch_add(1);
    return config;
}

void mlc_config_release(MLCConfig* config)
{
    if (config && config->references.fetch_sub(1) == 1)
        delete config;
}

const char* mlc_config_client_id(MLCConfig* config)
{
    return config ? cached(config->clientID, config->config->clientID()) : nullptr;
}

void mlc_config_set_client_id(MLCConfig* config, const char* client_id)
{
    if (config && client_id)
        config->config->setClientID(client_id);
}

const char* mlc_config_pay_token(MLCConfig* config)
{
    return config ? cached(config->payToken, config->config->payToken()) : nullptr;
}

void mlc_config_set_pay_token(MLCConfig* config, const char* pay_token)
{
    if (config)
        config->config->setPayToken(optionalText(pay_token));
}

const char* mlc_config_universal_link(MLCConfig* config)
{
    return config ? cached(config->universalLink, config->config->universalLink()) : nullptr;
}

void mlc_config_set_universal_link(MLCConfig* config, const char* universal_link)
{
    if (config && universal_link)
        config->config->setUniversalLink(universal_link);
}

const char* mlc_config_uri_scheme(MLCConfig* config)
{
    return config ? cached(config->uriScheme, config->config->uriScheme()) : nullptr;
}

void mlc_config_set_uri_scheme(MLCConfig* config, const char* uri_scheme)
{
    if (config && uri_scheme)
        config->config->setUriScheme(uri_scheme);
}

int mlc_config_environment(const MLCConfig* config)
{
    return config ? environment::rawValue(config->config->environment()) : -1;
}

int mlc_config_set_environment(MLCConfig* config, int environment)
{
    const auto env = environment::fromRaw(environment);
    if (!config || !env)
        return 0;
    config->config->setEnvironment(*env);
    return 1;
}

void mlc_config_set_on_approve(MLCConfig* config, mlc_approve_fn fn, void* user_data)
{
    if (!config)
        return;
    if (!fn) {
        config->config->setOnApprove(nullptr);
        return;
    }
    config->config->setOnApprove([fn, user_data](const std::shared_ptr<const Approval>& approval) {
        MLCApproval handle{approval};
        fn(&handle, user_data);
    });
}

void mlc_config_set_on_cancel(MLCConfig* config, mlc_cancel_fn fn, void* user_data)
{
    if (!config)
        return;
    if (!fn) {
        config->config->setOnCancel(nullptr);
        return;
    }
    config->config->setOnCancel([fn, user_data] { fn(user_data); });
}

void mlc_config_set_on_error(MLCConfig* config, mlc_error_fn fn, void* user_data)
{
    if (!config)
        return;
    if (!fn) {
        config->config->setOnError(nullptr);
        return;
    }
    config->config->setOnError([fn, user_data](const std::shared_ptr<const ErrorInfo>& info) {
        MLCErrorInfo handle = makeErrorHandle(info);
        fn(&handle, user_data);
    });
}

void mlc_config_set_on_logout(MLCConfig* config, mlc_logout_fn fn, void* user_data)
{
    if (!config)
        return;
    if (!fn) {
        config->config->setOnLogout(nullptr);
        return;
    }
    config->config->setOnLogout([fn, user_data] { fn(user_data); });
}

void mlc_config_set_on_authenticate(MLCConfig* config, mlc_authenticate_fn fn, void* user_data)
{
    if (!config)
        return;
    if (!fn) {
        config->config->setOnAuthenticate(nullptr);
        return;
    }
    config->config->setOnAuthenticate([fn, user_data](Config::AuthenticateAnswer answer) {
        fn(new MLCAuthAnswer{std::move(answer)}, user_data);
    });
}

void mlc_config_set_on_web_authenticate(MLCConfig* config, mlc_web_authenticate_fn fn, void* user_data)
{
    if (!config)
        return;
    if (!fn) {
        config->config->setOnWebAuthenticate(nullptr);
        return;
    }
    config->config->setOnWebAuthenticate(
        [fn, user_data](std::optional<std::string> uri, Config::AuthenticateAnswer answer) {
            fn(uri ? uri->c_str() : nullptr, new MLCAuthAnswer{std::move(answer)}, user_data);
        });
}

void mlc_config_set_presenter(MLCConfig* config, void* top_level_widget)
{
    if (!config)
        return;
    auto* widget = static_cast<QWidget*>(top_level_widget);
    config->config->setPresentingViewController(widget ? ui::ViewController::adopt(widget->window()) : nullptr);
}

int mlc_config_has_on_authenticate(const MLCConfig* config)
{
    return config && config->config->onAuthenticate() ? 1 : 0;
}

int mlc_config_equal(const MLCConfig* a, const MLCConfig* b)
{
    return a && b && a->config->isEqual(*b->config) ? 1 : 0;
}

void mlc_auth_answer_send(MLCAuthAnswer* answer, const char* token, const char* error_text)
{
    if (!answer)
        return;
    if (answer->answer)
        answer->answer(optionalText(token), error_text ? makeError(error_text, "MLCAuthAnswer") : nullptr);
    delete answer;
}

void mlc_checkout_set_config(MLCConfig* config)
{
    if (config)
        Checkout::set(config->config);
}

void mlc_checkout_start(void)
{
    Checkout::start(Experience::native);
}

void mlc_checkout_start_experience(int experience)
{
    switch (experience) {
    case MLC_EXPERIENCE_WEB_TO_APP:
        Checkout::start(Experience::webToApp);
        break;
    case MLC_EXPERIENCE_HOSTED_WEB_VIEW:
        Checkout::start(Experience::hostedWebView);
        break;
    default:
        Checkout::start(Experience::native);
        break;
    }
}

int mlc_set_custom_urls(const char* web_url, const char* api_url)
{
    const auto set = environment::setCustomURLs(web_url ? web_url : "", api_url ? api_url : "");
    customURLsRefusal() = set ? std::nullopt : std::optional<std::string>(set.error());
    if (!set)
        log(LogLevel::error, {"mlc_set_custom_urls: " + set.error()});
    return set ? 1 : 0;
}

const char* mlc_custom_urls_refusal(void)
{
    const auto& refusal = customURLsRefusal();
    return refusal ? refusal->c_str() : nullptr;
}

const char* mlc_approval_payer_id(const MLCApproval* approval)
{
    return approval && approval->approval ? approval->approval->payerID().c_str() : nullptr;
}

const char* mlc_approval_ec_token(const MLCApproval* approval)
{
    return approval && approval->approval ? approval->approval->ecToken().c_str() : nullptr;
}

const char* mlc_approval_intent(const MLCApproval* approval)
{
    return approval && approval->approval ? approval->approval->intent().c_str() : nullptr;
}

MLCApproval* mlc_approval_retain(const MLCApproval* approval)
{
    return approval ? new MLCApproval{approval->approval} : nullptr;
}

void mlc_approval_release(MLCApproval* approval)
{
    delete approval;
}

const char* mlc_error_info_reason(const MLCErrorInfo* info)
{
    if (!info || !info->info || !info->info->reason())
        return nullptr;
    return info->info->reason()->c_str();
}

int mlc_error_info_ends_session(const MLCErrorInfo* info)
{
    return info && info->info && info->info->endsSession() ? 1 : 0;
}

MLCCorrelationIDs* mlc_error_info_correlation_ids(const MLCErrorInfo* info)
{
    return info ? const_cast<MLCCorrelationIDs*>(&info->ids) : nullptr;
}

MLCErrorInfo* mlc_error_info_retain(const MLCErrorInfo* info)
{
    return info ? new MLCErrorInfo(makeErrorHandle(info->info)) : nullptr;
}

void mlc_error_info_release(MLCErrorInfo* info)
{
    delete info;
}

const char* mlc_correlation_ids_fetch_payload_debug_id(MLCCorrelationIDs* ids)
{
    return ids && ids->ids ? cached(ids->fetchPayload, ids->ids->fetchPayloadDebugID()) : nullptr;
}

const char* mlc_correlation_ids_currency_conversion_debug_id(MLCCorrelationIDs* ids)
{
    return ids && ids->ids ? cached(ids->currencyConversion, ids->ids->currencyConversionDebugID()) : nullptr;
}

const char* mlc_correlation_ids_finish_checkout_debug_id(MLCCorrelationIDs* ids)
{
    return ids && ids->ids ? cached(ids->finishCheckout, ids->ids->finishCheckoutDebugID()) : nullptr;
}

} // extern "C"
