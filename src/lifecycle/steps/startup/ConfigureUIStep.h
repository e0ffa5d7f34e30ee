#pragma once

#include "lifecycle/Step.h"

#include <QImage>
#include <QUrl>

namespace molvan {

class ExtendedCheckoutConfig;

// Applies what an extended configuration says about the sheet's look before the sheet exists: hands the
// page registry to its configureView callback, then resolves the branded background image (downloading it
// when only an address is given) in a nested list. The startup list goes on once that has ended.
class ConfigureUIStep final : public StateStep {
public:
    ConfigureUIStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

// The one task of ConfigureUIStep's nested list: puts the branded background image into the shared sheet
// configuration, or the placeholder when the download fails or gives no image.
class BackgroundImageConfigurationTask final : public StateStep {
public:
    BackgroundImageConfigurationTask();

    // True when an extended configuration exists; it then calls `next` itself.
    static bool applyFirstPartyConfigs(StepCompletion next);
    static void applyBrandedBackground(const ExtendedCheckoutConfig& config, StepCompletion next);
    static void downloadImage(const QUrl& imageURL, const QImage& imagePlaceHolder, StepCompletion next);

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
