#pragma once

// Header only, like RealtimeSandbox.h: programs that include it link molvan_sandbox_core.

#include "support/RealtimeSandbox.h"

#include <gtest/gtest.h>

namespace molvan::test {

// A fixture base with one sandbox for the whole suite (starting and stopping one per test costs seconds
// of keep-alive), emptied before every test. A derived SetUp runs this one first:
//
//   class LinkTest : public test::RealtimeSandboxTest {
//       void SetUp() override
//       {
//           ASSERT_NO_FATAL_FAILURE(RealtimeSandboxTest::SetUp());
//           db = rtdb::RealtimeDatabase::create(sandbox.app());
//       }
//   };
class RealtimeSandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_sandbox = new RealtimeSandbox(); }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isRunning());
        sandbox.reset();
    }

    static inline RealtimeSandbox* s_sandbox = nullptr;
    RealtimeSandbox& sandbox = *s_sandbox;
};

} // namespace molvan::test
