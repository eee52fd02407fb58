// The parameter panel drawn in the demo's window (desktop, `--panel`):
// Dear ImGui where the build found it (PanelPlatformImGui.cpp), otherwise
// nothing but a word on standard error (PanelPlatformNone.cpp). Until
// StartPanel has succeeded, every other function here does nothing, and no
// ImGui context exists.
#pragma once

struct GLFWwindow;

// Makes the panel for the window. The demo's own key and mouse callbacks
// must be installed before: ImGui passes on only those installed before
// its start. False, with the reason on standard error, when this build
// has no panel.
bool StartPanel(GLFWwindow* window);
// Draws the panel over the frame just drawn (before the swap), changing
// the parameter table as it is used; GL state is as before afterwards.
void DrawPanel();
// True while the panel takes keys (a field being edited) or the pointer
// (over the panel); the demo's callbacks then leave the input to it.
bool PanelWantsKeyboard();
bool PanelWantsMouse();
// Before the window and GLFW end.
void EndPanel();
