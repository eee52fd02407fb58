// The fixture base of every test that needs GL: the shared hidden test
// window current, no GL error pending before the test body runs, and none
// left behind for the next test.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/GlTestContext.h"

class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = EnsureGlTestContext();
        ASSERT_NE(window, nullptr);
        DrainGlErrors();
    }

    void TearDown() override { DrainGlErrors(); }

    GLFWwindow* window = nullptr;
};
