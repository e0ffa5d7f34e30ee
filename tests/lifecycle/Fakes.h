#pragma once

#include "config/CheckoutConfig.h"
#include "config/WebRoute.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/LifecycleRequests.h"
#include "lifecycle/SheetServices.h"
#include "molvan/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Fakes of the subsystems the lifecycle steps reach through their interfaces.
namespace molvan::test {

struct FakeConfig : virtual CheckoutConfig {
    std::string clientIDValue = "client-id";
    std::optional<std::string> payTokenValue = "EC-PAYTOKEN";
    Environment environmentValue = Environment::live;
    std::string universalLinkValue = "https://shop.example/checkout";
    std::shared_ptr<ui::ViewController> presenter;
    OnAuthenticate onAuthenticateValue;
    OnLogout onLogoutValue;

    std::string clientID() const override { return clientIDValue; }
    std::optional<std::string> payToken() const override { return payTokenValue; }
    Environment environment() const override { return environmentValue; }
    std::string universalLink() const override { return universalLinkValue; }
    std::shared_ptr<ui::ViewController> presentingViewController() const override { return presenter; }
    OnAuthenticate onAuthenticate() const override { return onAuthenticateValue; }
    OnLogout onLogout() const override { return onLogoutValue; }
};

struct FakeExtendedConfig final : FakeConfig, ExtendedCheckoutConfig {
    bool firebaseConfigured = true;
    std::optional<std::string> sessionUIDValue = "session-uid";
    std::optional<std::string> buttonSessionIDValue;
    std::optional<std::string> pageUrlValue;
    std::shared_ptr<BrandedBackgroundCheckoutConfig> branded;
    ConfigureView configureViewValue;
    PresentationMode mode = PresentationMode::modal;

    bool isSDKFirebaseConfigured() const override { return firebaseConfigured; }
    std::optional<std::string> sessionUID() const override { return sessionUIDValue; }
    std::optional<std::string> buttonSessionID() const override { return buttonSessionIDValue; }
    std::optional<std::string> pageUrl() const override { return pageUrlValue; }
    std::shared_ptr<BrandedBackgroundCheckoutConfig> brandedBackgroundCheckoutConfig() const override { return branded; }
    ConfigureView configureView() const override { return configureViewValue; }
    PresentationMode presentationMode() const override { return mode; }
};

struct FakeEngine final : EngineServices {
    int invalidateCount = 0;
    std::vector<bool> shutdowns; // fromWeb of each call
    std::optional<MessageData> props;
    std::vector<std::string> sessionTokens;
    RealtimeClosures closures;
    std::function<void()> onInvalidate;

    void invalidatePaysheetSession() override
    {
        ++invalidateCount;
        if (onInvalidate)
            onInvalidate();
    }
    void shutdown(bool fromWeb, std::function<void()>) override { shutdowns.push_back(fromWeb); }
    std::optional<MessageData> setProps() const override { return props; }
    void setSessionToken(const std::string& token) override { sessionTokens.push_back(token); }
    RealtimeClosures realtimeClosures() const override { return closures; }
    std::optional<QUrl> webURL(Environment, const std::string& path, const std::map<std::string, std::string>&) const override
    {
        // Loopback, a port nothing listens on: an upload the analytics may start fails at once.
        return QUrl(QString::fromStdString("https://127.0.0.1:1" + path));
    }
    std::optional<QUrl> routeURL(Environment, const WebRoute&, const std::string& payToken, const std::string&) const override
    {
        return QUrl(QString::fromStdString("https://web.example/checkoutnow?token=" + payToken));
    }
    std::optional<std::string> routeURIString(Environment e, const WebRoute& r, const std::string& p, const std::string& a) const override
    {
        return routeURL(e, r, p, a)->toString().toStdString();
    }
    std::optional<QUrl> cachePath() const override { return std::nullopt; }
    std::string userAgent() const override { return "MolvanCheckout/1.0.9"; }
    std::string version() const override { return "1.0.9"; }
    std::string phoneModel() const override { return "unknown_iphone"; }
};

// A sheet view controller as the fake sheet makes them.
struct FakePaysheetViewController final : ui::ViewController {};

struct FakeSheet final : SheetServices {
    std::vector<std::string> presented;
    std::string current = "UndefinedPage";
    bool errorFinished = false;
    std::map<std::string, PageChangeBlock> subscribers;
    bool branded = false;
    std::vector<std::optional<QImage>> backgroundImages;
    int sheetsMade = 0;

    void presentPage(const std::string& pageId) override
    {
        presented.push_back(pageId);
        current = pageId;
    }
    // The pages presented before each time the buyer was forgotten.
    std::vector<std::size_t> buyerForgottenAfter;
    void forgetBuyer() override { buyerForgottenAfter.push_back(presented.size()); }
    std::string currentPageId() const override { return current; }
    std::shared_ptr<const ContentPage> currentPage() const override { return nullptr; }
    std::shared_ptr<const ContentPage> undefinedPage() const override { return nullptr; }
    void addSubscriber(const std::string& key, PageChangeBlock block) override { subscribers.emplace(key, std::move(block)); }
    bool errorPageTransitionFinished() override { return errorFinished; }
    Paysheet& paysheet() override { return *reinterpret_cast<Paysheet*>(this); }
    bool hasBrandedBackgroundConfig() const override { return branded; }
    void setBrandedBackgroundImage(std::optional<QImage> image) override { backgroundImages.push_back(std::move(image)); }
    std::shared_ptr<ui::ViewController> makePaysheetViewController() override
    {
        ++sheetsMade;
        return std::make_shared<FakePaysheetViewController>();
    }
    bool isPaysheetViewController(const ui::ViewController& c) const override
    {
        return dynamic_cast<const FakePaysheetViewController*>(&c) != nullptr;
    }
};

// Keeps every request with its completion, for the test to answer when it likes.
struct FakeRequests final : LifecycleRequests {
    struct ClientConfig {
        Environment environment;
        std::string clientID, payToken;
        std::function<void(Result<void>, DebugId)> done;
    };
    struct Eligibility {
        Environment environment;
        EligibilityQuery query;
        std::function<void(Result<LifecycleRequests::Eligibility>, DebugId)> done;
    };
    struct Upgrade {
        Environment environment;
        std::string clientID, authToken, payToken, merchantLsat;
        std::function<void(Result<bool>, DebugId)> done;
    };
    struct SessionToken {
        Environment environment;
        std::string sessionID, clientID, authToken;
        std::function<void(Result<std::string>, DebugId)> done;
    };
    struct Fetch {
        QUrl url;
        std::function<void(Result<QByteArray>)> done;
    };
    std::vector<ClientConfig> clientConfigs;
    std::vector<Eligibility> eligibilities;
    std::vector<Upgrade> upgrades;
    std::vector<SessionToken> sessionTokens;
    std::vector<Fetch> fetches;

    void updateClientConfig(Environment e, const std::string& c, const std::string& p,
                            std::function<void(Result<void>, DebugId)> done) override
    {
        clientConfigs.push_back({e, c, p, std::move(done)});
    }
    void checkEligibility(Environment e, const EligibilityQuery& q,
                          std::function<void(Result<LifecycleRequests::Eligibility>, DebugId)> done) override
    {
        eligibilities.push_back({e, q, std::move(done)});
    }
    void upgradeLowScopeAccessToken(Environment e, const std::string& c, const std::string& a, const std::string& p,
                                    const std::string& m, std::function<void(Result<bool>, DebugId)> done) override
    {
        upgrades.push_back({e, c, a, p, m, std::move(done)});
    }
    void fetchRealtimeSessionToken(Environment e, const std::string& s, const std::string& c, const std::string& a,
                                   std::function<void(Result<std::string>, DebugId)> done) override
    {
        sessionTokens.push_back({e, s, c, a, std::move(done)});
    }
    void fetch(const QUrl& url, std::function<void(Result<QByteArray>)> done) override
    {
        fetches.push_back({url, std::move(done)});
    }
};

} // namespace molvan::test

#include "lifecycle/SessionReader.h"

namespace molvan::test {

// Stand-ins for decoded model records: the lifecycle only holds and compares these pointers, so an
// opaque object of our own is enough to give each one its identity.
template<typename Model>
std::shared_ptr<const Model> fakeModel()
{
    auto storage = std::make_shared<int>(0);
    return std::shared_ptr<const Model>(storage, reinterpret_cast<const Model*>(storage.get()));
}

inline CurrencyConversionType providerConversion() { return CurrencyConversionType::provider; }
inline CurrencyConversionType vendorConversion() { return CurrencyConversionType::vendor; }
inline PayMode payNowMode() { return PayMode::payNow; }

// Answers for the fake model records above.
struct FakeSessionReader final : SessionReader {
    std::map<const void*, SessionFacts> sessions;
    std::map<const void*, std::optional<CurrencyConversionType>> planConversions;
    std::map<const void*, std::optional<std::string>> correlationIDs;
    std::map<const void*, ApprovalFacts> approvals;

    SessionFacts sessionFacts(const std::shared_ptr<const UserCheckoutResult>& result) const override
    {
        auto it = sessions.find(result.get());
        return it == sessions.end() ? SessionFacts{} : it->second;
    }
    std::optional<CurrencyConversionType> conversionType(const Plan& plan) const override
    {
        auto it = planConversions.find(&plan);
        return it == planConversions.end() ? std::nullopt : it->second;
    }
    CurrencyConversionType conversionType(bool provider) const override
    {
        return provider ? providerConversion() : vendorConversion();
    }
    std::optional<std::string> correlationID(const CheckoutCompleteResult& result) const override
    {
        auto it = correlationIDs.find(&result);
        return it == correlationIDs.end() ? std::nullopt : it->second;
    }
    ApprovalFacts approvalFacts(const CheckoutCompleteResult& result) const override
    {
        auto it = approvals.find(&result);
        return it == approvals.end() ? ApprovalFacts{} : it->second;
    }
};

} // namespace molvan::test
