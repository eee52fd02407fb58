// The scene set up once per test program, as the demo sets it up, in the
// hidden test window, with the real shader file; and the way back to the
// start state between tests without making new GL objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/params/Parameters.h"
#include "tests/support/GlContextTest.h"

struct GLFWwindow;

// Test window with the fixed GL state and SetupScene run once (the shader
// file copied into a scratch folder that is the working directory during
// set-up), and the first resize to 800x600. Fails the calling test and
// returns nullptr when no context can be made or set-up printed anything.
GLFWwindow* EnsureSceneSetUp();

// What the demo held right after its set-up, before any test changed it:
// every parameter's value in the table's order, and the uniform buffer.
struct FreshDemo {
    std::vector<ParamValue> parameters;
    std::vector<unsigned char> uniformBuffer;
};
const FreshDemo& FreshlyStartedDemo();

// Application state, GL state, the uniform buffer, the meshes and the
// window's close flag back to how set-up left them, through the demo's own
// reset (ResetDemoToStart).
void RestoreSceneStart(GLFWwindow* window);

// A test that starts from the scene as set-up left it and puts it back
// afterwards, so tests of one program never see each other's changes.
class SceneStartTest : public GlContextTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlContextTest::SetUp());
        ASSERT_NE(EnsureSceneSetUp(), nullptr);
        RestoreSceneStart(window);
    }

    void TearDown() override
    {
        if (window != nullptr) {
            RestoreSceneStart(window);
        }
        GlContextTest::TearDown();
    }
};

// Runs fn and returns what it printed on standard output; what it printed
// on standard error is passed on to the test's own standard error.
std::string CapturedStdoutOf(const std::function<void()>& fn);

// The 32-bit words and floats of the uniform buffer.
std::uint32_t UniformBufferWord(int byteOffset);
float UniformBufferFloat(int byteOffset);
// Byte offset of global member `member` (a PhGlobalMember) and of light
// member `member` (a PhLightMember) of light `light`, as GL laid them out.
int GlobalMemberOffset(int member);
int LightMemberOffset(int light, int member);

// Both programs hold projMatrix as their projection, bit for bit.
void ExpectProgramsHoldTheProjection();
