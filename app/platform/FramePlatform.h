// Where the demo's frame loop and framebuffer differ between the desktop
// and the web page. Desktop: a loop that waits for events between frames
// and returns once the window is asked to close. Web: the browser calls one
// frame per display refresh (emscripten_set_main_loop) with the same frame
// steps; Escape stops the frames, and the page's canvas box sets the
// framebuffer's size.
#pragma once

#include <string>

struct GLFWwindow;

// The framebuffer size of the new window, in pixels.
void StartFramebufferSize(GLFWwindow* window, int& width, int& height);

// Desktop: returns when the window's close flag is set. Web: never returns.
void RunFrameLoop(GLFWwindow* window);

// How the file lines of shader errors name Vantrel.glsl; empty for none.
// Desktop: only when `asked` (--file-lines), as the absolute path of the
// name the demo opens in its working directory (a symbolic link stays the
// link, the file the demo reads and watches), so an editor started in any
// folder finds it. Web: always, as "Vantrel.glsl", for the page's console.
std::string ShaderFileLinePath(bool asked);
