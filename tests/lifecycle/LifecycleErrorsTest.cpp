#include "lifecycle/LifecycleErrors.h"

#include <gtest/gtest.h>

#include <optional>

using namespace molvan;

TEST(LifecycleErrors, TextFormsAreFixed)
{
    struct Case {
        ErrorPtr error;
        std::string text;
        std::optional<std::string> readable = std::nullopt; // the host's text, when it is not the text form
    };
    const Case cases[] = {
        {SDKGeneralErrors::missingViewController().shared(), "missingViewController",
         "No window to present the checkout over: give the configuration the host's window "
         "(setPresentingViewController, or mlc_config_set_presenter from C)"},
        {SDKGeneralErrors::unknownError("Data missing").shared(), "unknownError(reason: \"Data missing\")"},
        {SDKGeneralErrors::invalidClient().shared(), "invalidClient"},
        {SDKGeneralErrors::missingAsset(nullptr).shared(), "missingAsset(error: nil)"},
        {SDKIOErrors::unknownError("Missing result data").shared(), "unknownError(reason: \"Missing result data\")"},
        {SDKFatalStepErrors::failedToFetchECToken().shared(), "(INTERNAL): Failed to fetch sample EC-Token"},
        {SDKFatalStepErrors::graphQLInboundFetchFailed().shared(), "Failed to connect to and query GraphQL"},
        {SDKFatalStepErrors::failedToExecuteRegisteredInboundCall().shared(),
         "Failed to execute a registered inbound network call"},
        {SDKNonFatalStepErrors::unexpectedMissingNetworkOp().shared(),
         "A network operation was expected but found to be missing"},
        {SDKNonFatalStepErrors::localeUnchanged().shared(),
         "An attempt to change locale failed because it was already at that value"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error->description(), c.text);
        EXPECT_EQ(c.error->localizedDescription(), c.readable.value_or(c.text));
    }
}

TEST(LifecycleErrors, StepErrorsCompareByCaseAndKindsStayApart)
{
    EXPECT_EQ(SDKFatalStepErrors::failedToFetchECToken(), SDKFatalStepErrors::failedToFetchECToken());
    EXPECT_FALSE(SDKFatalStepErrors::failedToFetchECToken() == SDKFatalStepErrors::graphQLInboundFetchFailed());
    EXPECT_EQ(std::hash<SDKNonFatalStepErrors>{}(SDKNonFatalStepErrors::localeUnchanged()),
              std::hash<SDKNonFatalStepErrors>{}(SDKNonFatalStepErrors::localeUnchanged()));

    ErrorPtr nonFatal = SDKNonFatalStepErrors::localeUnchanged().shared();
    ErrorPtr general = SDKGeneralErrors::localeUnchanged().shared();
    EXPECT_NE(nonFatal->domain(), general->domain());
    EXPECT_NE(dynamic_cast<const NonFatalError*>(nonFatal.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const NonFatalError*>(general.get()), nullptr);
}
