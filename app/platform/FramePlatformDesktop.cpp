// Desktop: the frame loop waits for events at most a sixtieth of a second
// between frames; the key and resize callbacks run inside that wait, and
// the watch on Vantrel.glsl is checked before each frame. The panel, when
// there is one, is drawn over the scene before the swap, after a picture
// asked for by its Save picture button has been read.
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <vector>

#include "app/Scene.h"
#include "app/live/ShaderFileWatch.h"
#include "app/params/PanelPlatform.h"
#include "app/picture/PictureSave.h"
#include "app/platform/FramePlatform.h"
#include "lighting/ShaderFileName.h"

void StartFramebufferSize(GLFWwindow* window, int& width, int& height)
{
    glfwGetFramebufferSize(window, &width, &height);
}

std::string ShaderFileLinePath(bool asked)
{
    if (!asked) {
        return std::string();
    }
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (folder.size() > (1u << 20)) {
            return kShaderFileName;  // no absolute path to be had: the name as opened
        }
        folder.resize(folder.size() * 2);
    }
    const std::string path(folder.data());
    return path + (path.empty() || path.back() != '/' ? "/" : "") + kShaderFileName;
}

void RunFrameLoop(GLFWwindow* window)
{
    while (!glfwWindowShouldClose(window)) {
        PollShaderFileWatch(glfwGetTime());
        DrawSceneFrame();
        // The picture as drawn, before the panel lands on it.
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        SavePictureIfRequested(width, height);
        DrawPanel();
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(1.0 / 60.0);
    }
}
