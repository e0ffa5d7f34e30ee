#include "lifecycle/steps/startup/ConfigureUIStep.h"

#include "analytics/TrackingService.h"
#include "config/BrandedBackgroundCheckoutConfig.h"
#include "lifecycle/LifecycleRequests.h"
#include "lifecycle/SheetServices.h"
#include "platform/log/Log.h"

namespace molvan {

namespace {

void storeBackground(std::optional<QImage> image)
{
    if (auto sheet = SheetServices::current(); sheet && sheet->hasBrandedBackgroundConfig())
        sheet->setBrandedBackgroundImage(std::move(image));
}

void next(const StepCompletion& completion)
{
    if (completion)
        completion(nullptr);
}

} // namespace

ConfigureUIStep::ConfigureUIStep()
    : StateStep(nullptr, "Configure UI", &ConfigureUIStep::run)
{
}

void ConfigureUIStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nConfigure UI\n============\nConfiguring the UI/UX here. Should take into account any such\nvalues set in the extended config provided by the host app."});
    if (auto extended = State::shared()->extendedConfig()) {
        if (auto configureView = extended->configureView()) {
            if (auto sheet = SheetServices::current())
                configureView(sheet->paysheet());
        }
    }
    auto nested = StateProcessor::create({std::make_shared<BackgroundImageConfigurationTask>()});
    auto finished = std::make_shared<StateStep>(nullptr, std::nullopt,
        [completion = std::move(completion)](std::shared_ptr<State>, StepCompletion) { next(completion); });
    nested->go(nullptr, finished);
}

BackgroundImageConfigurationTask::BackgroundImageConfigurationTask()
    : StateStep(nullptr, "Configure UI", &BackgroundImageConfigurationTask::run)
{
}

void BackgroundImageConfigurationTask::run(std::shared_ptr<State>, StepCompletion completion)
{
    if (!applyFirstPartyConfigs(completion))
        next(completion);
}

bool BackgroundImageConfigurationTask::applyFirstPartyConfigs(StepCompletion nextStep)
{
    auto extended = State::shared()->extendedConfig();
    if (!extended)
        return false;
    applyBrandedBackground(*extended, std::move(nextStep));
    return true;
}

void BackgroundImageConfigurationTask::applyBrandedBackground(const ExtendedCheckoutConfig& config, StepCompletion nextStep)
{
    auto branded = config.brandedBackgroundCheckoutConfig();
    if (!branded)
        return next(nextStep);
    if (auto image = branded->brandedBackgroundImage()) {
        storeBackground(*image);
        return next(nextStep);
    }
    const auto url = branded->brandedBackgroundImageURL();
    const auto placeholder = branded->brandedBackgroundImageURLPlaceholder();
    if (!url || !placeholder)
        return next(nextStep);
    downloadImage(*url, *placeholder, std::move(nextStep));
}

void BackgroundImageConfigurationTask::downloadImage(const QUrl& imageURL, const QImage& imagePlaceHolder, StepCompletion nextStep)
{
    auto requests = LifecycleRequests::current();
    const auto generation = State::shared()->sessionGeneration();
    auto onAnswer = [imagePlaceHolder, nextStep, generation](Result<QByteArray> answer) {
        // The answer's work belongs on the main thread, where the sheet configuration lives.
        onMainInSession(generation, [imagePlaceHolder, nextStep, result = std::move(answer)] {
            if (!result) {
                storeBackground(imagePlaceHolder);
                if (auto tracking = TrackingService::current())
                    tracking->network(std::nullopt, result.error(), CodeLocation::here("downloadImage(imageURL:imagePlaceHolder:next:)"));
                return next(nextStep);
            }
            QImage image;
            if (result->isEmpty() || !image.loadFromData(*result))
                image = imagePlaceHolder; // not an image (an error page, say): the placeholder stays
            storeBackground(image);
            next(nextStep);
        });
    };
    if (!requests) {
        onAnswer(std::unexpected(makeError("The network is not available")));
        return;
    }
    requests->fetch(imageURL, std::move(onAnswer));
}

} // namespace molvan
