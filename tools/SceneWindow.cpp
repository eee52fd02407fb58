// The hidden scene window of the tools and benchmarks. Start-up follows the
// demo's order (window, GLEW, fixed GL state, scene, first projection) so
// that what they draw is what the demo draws; only the window is hidden.
#include "tools/SceneWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/AppState.h"
#include "app/Demo.h"
#include "app/GlErrors.h"
#include "app/Keyboard.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/platform/AllocatorSetting.h"
#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"

namespace {

// SetupScene reads the shader file from the working directory; the caller's
// directory is restored afterwards so its relative paths keep working.
bool SetupSceneIn(const std::string& shaderDir)
{
    char previous[4096];
    // A directory path too long for the buffer makes getcwd fail here, before anything has
    // changed.
    if (getcwd(previous, sizeof previous) == nullptr) {
        fprintf(stderr, "SceneWindow: cannot read the working directory: %s\n", strerror(errno));
        return false;
    }
    if (chdir(shaderDir.c_str()) != 0) {
        fprintf(stderr, "SceneWindow: cannot enter %s: %s\n", shaderDir.c_str(), strerror(errno));
        return false;
    }
    // No result is taken here; OpenSceneWindow finds a failed shader build by looking for a
    // program name of 0.
    SetupScene();
    if (chdir(previous) != 0) {
        fprintf(stderr, "SceneWindow: cannot return to %s: %s\n", previous, strerror(errno));
        return false;
    }
    return true;
}

// The match is exact and case-sensitive, so "left" is not found. On false, `key` keeps its old
// value.
bool NamedKey(const std::string& word, int& key)
{
    static const struct {
        const char* name;
        int key;
    } names[] = {
        {"Left", GLFW_KEY_LEFT}, {"Right", GLFW_KEY_RIGHT},   {"Up", GLFW_KEY_UP},
        {"Down", GLFW_KEY_DOWN}, {"Escape", GLFW_KEY_ESCAPE},
    };
    for (const auto& entry : names) {
        if (word == entry.name) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

bool ParseOneKey(const std::string& word, KeyPress& press)
{
    // The cast matters because isalpha is undefined for negative values, which a plain char can
    // hold. "W" gives GLFW_KEY_W with Shift, "w" the same key without it.
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) {
        const char c = word[0];
        press.key = std::toupper(static_cast<unsigned char>(c));  // GLFW_KEY_A is 'A'
        press.mods = std::isupper(static_cast<unsigned char>(c)) ? GLFW_MOD_SHIFT : 0;
        return true;
    }
    if (word.size() == 1 && std::isdigit(static_cast<unsigned char>(word[0]))) {
        press.key = word[0];  // GLFW_KEY_0 is '0'
        press.mods = 0;
        return true;
    }
    press.mods = 0;
    return NamedKey(word, press.key);
}

}  // namespace

GLFWwindow* OpenSceneWindow(const std::string& shaderDir, bool withAllocatorSetting)
{
    // GLFW accepts this call before glfwInit, so errors during initialisation reach the callback
    // too.
    glfwSetErrorCallback(OnGlfwError);
    if (withAllocatorSetting) {
        SetAllocatorThresholds();
    }
    if (glfwInit() != GLFW_TRUE) {
        fprintf(stderr, "SceneWindow: GLFW could not be initialised\n");
        return nullptr;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(800, 600, "Glintara", nullptr, nullptr);
    // Window hints persist in GLFW, so without this reset a window created later would be hidden
    // as well.
    glfwDefaultWindowHints();
    if (window == nullptr) {
        fprintf(stderr, "SceneWindow: no window could be created\n");
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // GLEW loads its entry points through the current context, so this must follow
    // glfwMakeContextCurrent.
    if (glewInit() != GLEW_OK) {
        fprintf(stderr, "SceneWindow: GLEW could not be initialised\n");
        CloseSceneWindow(window);
        return nullptr;
    }
    SetFixedGlState();
    ReportGlErrors();
    if (!SetupSceneIn(shaderDir)) {
        CloseSceneWindow(window);
        return nullptr;
    }
    if (PhongPrograms.gouraudProgram == 0 || PhongPrograms.phongProgram == 0) {
        fprintf(stderr, "SceneWindow: the lighting programs of %s/%s did not build\n",
                shaderDir.c_str(), kShaderFileName);
        CloseSceneWindow(window);
        return nullptr;
    }
    // Called by hand to make the first projection, without waiting for GLFW to report a resize.
    OnFramebufferResize(window, 800, 600);
    return window;
}

void CloseSceneWindow(GLFWwindow* window)
{
    // The meshes outlive the window, so they let go of their GL objects before glfwDestroyWindow
    // takes the context away. Failures in OpenSceneWindow come through here too, some before
    // SetupScene has run.
    sphereMesh.ForgetGlObjects();
    cylinderMesh.ForgetGlObjects();
    if (window != nullptr) {
        glfwDestroyWindow(window);
    }
    // GLFW is not terminated: that would unload the GL driver before the
    // process ends, and LeakSanitizer could then no longer tell the
    // driver's own end-of-process allocations from the program's.
}

// Presses are appended to what the list already holds. On false, those from the words before the
// bad one stay in it; an empty text gives true and adds none.
bool ParseKeyPresses(const std::string& text, std::vector<KeyPress>& presses)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        int count = 1;
        const std::size_t star = word.find('*');
        if (star != std::string::npos) {
            char* end = nullptr;
            const long parsed = std::strtol(word.c_str() + star + 1, &end, 10);
            // For "M*76", strtol reads 76 and stops at the end of the word. "M*" has no digits,
            // "M*7x" leaves a rest, and "M*0" and "M*10001" are out of range. A number too big for
            // long is clamped to its limit, so the range test refuses it too.
            if (end == word.c_str() + star + 1 || *end != '\0' || parsed < 1 || parsed > 10000) {
                fprintf(stderr, "SceneWindow: bad repeat count in \"%s\"\n", word.c_str());
                return false;
            }
            count = static_cast<int>(parsed);
            // Only the key's part goes on to ParseOneKey: "M*76" becomes "M". "*5" becomes an
            // empty word, which is refused as an unknown key.
            word.resize(star);
        }
        KeyPress press;
        if (!ParseOneKey(word, press)) {
            fprintf(stderr, "SceneWindow: unknown key \"%s\"\n", word.c_str());
            return false;
        }
        presses.insert(presses.end(), static_cast<std::size_t>(count), press);
    }
    return true;
}

void PressKeys(GLFWwindow* window, const std::vector<KeyPress>& presses)
{
    for (const KeyPress& press : presses) {
        // Only GLFW_PRESS is sent, with scancode 0 and no release or repeat, so "M*76" arrives as
        // 76 separate presses.
        OnKey(window, press.key, 0, GLFW_PRESS, press.mods);
    }
}
