// What the allocator setting is for: with it, llvmpipe's per-frame memory
// stays in the heap from frame to frame, so frames at the highest
// resolution in outlines take almost no minor page faults; without it each
// such frame faults thousands of pages in again. And the two thresholds as
// glibc applies them: blocks up to 32 MiB come from the heap, and freed
// memory below 256 MiB at its top is kept. The setting must come before
// the GL driver is loaded, so each test makes it before the program's one
// test window exists (ctest runs every test in a process of its own).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppState.h"
#include "app/Keyboard.h"
#include "app/Scene.h"
#include "app/platform/AllocatorSetting.h"
#include "tests/app/SceneTestSetup.h"

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

long MinorFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void DrawFrame(GLFWwindow* window)
{
    DrawSceneFrame();
    glfwSwapBuffers(window);
    glFinish();
}

TEST(AllocatorSettingTest, FramesAtResolution80InOutlinesTakeAlmostNoPageFaults)
{
    SetAllocatorThresholds();
    GLFWwindow* window = EnsureSceneSetUp();
    ASSERT_NE(window, nullptr);
    // Resolution 80 (Shift+M from 4) and the Phong program (P), in the
    // start state's outlines, through the demo's key handler.
    for (int press = 0; press < 76; press++) {
        OnKey(window, GLFW_KEY_M, 0, GLFW_PRESS, GLFW_MOD_SHIFT);
    }
    OnKey(window, GLFW_KEY_P, 0, GLFW_PRESS, 0);
    ASSERT_EQ(meshResolution, 80);
    ASSERT_FALSE(gouraudSelected);
    for (int frame = 0; frame < 10; frame++) {
        DrawFrame(window);
    }
    // Without the setting each of these frames faults in thousands of
    // pages on this driver; with it, about none.
    constexpr int kFrames = 20;
    const long before = MinorFaultsSoFar();
    for (int frame = 0; frame < kFrames; frame++) {
        DrawFrame(window);
    }
    const long perFrame = (MinorFaultsSoFar() - before) / kFrames;
    EXPECT_LT(perFrame, 1000) << "minor page faults per frame";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A block of 8 MiB, above glibc's own mmap threshold, comes from the heap;
// 64 MiB freed at the heap's top stays in it. A refused threshold leaves
// glibc's own (128 KiB at first) in place and fails one of the two.
TEST(AllocatorSettingTest, GlibcTakesBothThresholds)
{
    SetAllocatorThresholds();
    const std::size_t mmappedBefore = mallinfo2().hblks;
    void* large = std::malloc(8u << 20);
    const std::size_t mmappedWithIt = mallinfo2().hblks;
    std::free(large);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(mmappedWithIt, mmappedBefore) << "an 8 MiB block was mmapped";

    std::vector<void*> blocks;
    for (int i = 0; i < 64; i++) {
        blocks.push_back(std::malloc(1u << 20));
    }
    const std::size_t heapBefore = mallinfo2().arena;
    bool allGiven = true;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        allGiven = allGiven && *it != nullptr;
        std::free(*it);
    }
    ASSERT_TRUE(allGiven);
    EXPECT_EQ(mallinfo2().arena, heapBefore) << "freed memory went back to the kernel";
}

#endif

}  // namespace
