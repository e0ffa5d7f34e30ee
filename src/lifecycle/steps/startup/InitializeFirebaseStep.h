#pragma once

#include "lifecycle/Step.h"

#include <QUrl>

#include <optional>
#include <string>

namespace molvan {

// For a checkout started from the web button with a realtime link: fetches the realtime session token,
// hands it to the link, watches for the button's props and waits up to 10 seconds for them. Props go on
// with the startup list. A failed props message or the time-out tells the web page, falls back to the
// button's page and shuts the session down; the startup list then ends here. Only the first of the props
// answer and the time-out counts.
class InitializeFirebaseStep final : public StateStep {
public:
    InitializeFirebaseStep();

    static constexpr double propsTimeout = 10.0;

    // The button's page address to fall back to: percent-decoded strictly and used only when it is https
    // (or http to this machine); absent otherwise.
    [[nodiscard]] static std::optional<QUrl> fallbackPage(const std::optional<std::string>& pageUrl);

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
