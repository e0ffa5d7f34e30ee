#pragma once

#include "molvan/ViewController.h"
#include "support/EngineReset.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace molvan::test {

// Ends a whole-checkout test the way a host app winds down: the host screen goes, the checkout and the
// session access are reset, and the custom environment URLs are cleared for the next test.
//
//   endHostSession(host);
inline void endHostSession(const std::shared_ptr<ui::ViewController>& host)
{
    host->dismiss(false);
    pumpEvents();
    resetEngine();
}

} // namespace molvan::test
