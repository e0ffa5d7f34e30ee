#pragma once

#include "Fakes.h"

#include "events/Events.h"
#include "lifecycle/State.h"
#include "platform/log/Log.h"
#include "platform/ui/KeyWindow.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TrackingRecorder.h"

#include <gtest/gtest.h>

namespace molvan::test {

// A clean session for every test: an empty bus, a reset State, and fakes installed for every subsystem
// the steps reach; everything is taken down again afterwards.
class LifecycleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::KeyWindow::set(nullptr);
        Events::resetForConfiguration();
        state = State::shared();
        state->reset();
        pumpEvents(); // let the search queued by the reset run now, not in the middle of a test
        tracking = TrackingRecorder::install();
        engine = std::make_shared<FakeEngine>();
        EngineServices::install(engine);
        sheet = std::make_shared<FakeSheet>();
        SheetServices::install(sheet);
        requests = std::make_shared<FakeRequests>();
        LifecycleRequests::install(requests);
        reader = std::make_shared<FakeSessionReader>();
        SessionReader::install(reader);
    }

    void TearDown() override
    {
        state->reset();
        pumpEvents();
        Events::resetForConfiguration();
        TrackingService::install(nullptr);
        EngineServices::install(nullptr);
        SheetServices::install(nullptr);
        LifecycleRequests::install(nullptr);
        SessionReader::install(nullptr);
        ui::KeyWindow::set(nullptr);
    }

    std::shared_ptr<FakeConfig> usePlainConfig()
    {
        auto config = std::make_shared<FakeConfig>();
        state->setConfig(config);
        state->setPayToken(config->payTokenValue.value_or(""));
        return config;
    }

    std::shared_ptr<FakeExtendedConfig> useExtendedConfig()
    {
        auto config = std::make_shared<FakeExtendedConfig>();
        state->setConfig(config);
        state->setPayToken(config->payTokenValue.value_or(""));
        return config;
    }

    LogCapture logs;
    std::shared_ptr<State> state;
    std::shared_ptr<TrackingRecorder> tracking;
    std::shared_ptr<FakeEngine> engine;
    std::shared_ptr<FakeSheet> sheet;
    std::shared_ptr<FakeRequests> requests;
    std::shared_ptr<FakeSessionReader> reader;
};

// Runs one step the way a list runs it and tells what became of its completion.
struct StepOutcome {
    bool completed = false;
    ErrorPtr error;
};

template<typename StepType>
std::shared_ptr<StepOutcome> runStep(std::shared_ptr<State> context = State::shared())
{
    auto outcome = std::make_shared<StepOutcome>();
    auto step = std::make_shared<StepType>();
    step->function()(std::move(context), [outcome](ErrorPtr error) {
        EXPECT_FALSE(outcome->completed) << "completion called twice";
        outcome->completed = true;
        outcome->error = std::move(error);
    });
    return outcome;
}

} // namespace molvan::test
