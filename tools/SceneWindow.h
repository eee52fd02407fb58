// A hidden 800x600 window holding the demo's real scene, set up the way the
// demo sets it up at start-up, for the picture tool and the frame
// benchmarks, which draw single frames outside the demo's frame loop.
#pragma once

#include <string>
#include <vector>

struct GLFWwindow;

// Opens the hidden window (same size, default context), loads GLEW, sets
// the demo's fixed GL state, runs SetupScene with `shaderDir` as the working
// directory (it reads Vantrel.glsl there) and makes the first projection.
// Returns nullptr, after a message on standard error, when the window, GLEW
// or either lighting program could not be made. The allocator thresholds
// are set as the demo sets them, unless `withAllocatorSetting` is false
// (for the benchmark that compares the two).
GLFWwindow* OpenSceneWindow(const std::string& shaderDir, bool withAllocatorSetting = true);

// Releases the meshes' hold on GL and closes the window; GLFW stays
// initialised until the process ends.
void CloseSceneWindow(GLFWwindow* window);

// One key press for the demo's key handler.
struct KeyPress {
    int key = 0;
    int mods = 0;
};

// Parses a list such as "W P s M*76 Left": a letter is its key, upper case
// meaning with Shift; a digit is its key; Left, Right, Up, Down and Escape
// name those keys; "*N" repeats a press N times. False, with a message on
// standard error, for a word it does not know.
bool ParseKeyPresses(const std::string& text, std::vector<KeyPress>& presses);

// Hands every press to OnKey, in order, as GLFW would.
void PressKeys(GLFWwindow* window, const std::vector<KeyPress>& presses);
