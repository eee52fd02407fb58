// The demo's start-up text, with the driver strings read at run time so the
// tests hold on any driver.
#include "tests/e2e/StartupText.h"

#include <GL/glew.h>

#include "tests/support/GlTestContext.h"

namespace {

// Puts together the text that the demo is expected to print at start-up. ExpectedStartupText first
// makes sure of a GL context, then joins three driver strings and the GLEW version with fixed
// labels, and ends with this help text unchanged, its repeated ESCAPE line and one indented line
// included.
const char* const kHelpText =
    "Press 'r' or 'R' (Run) to toggle(off and on) running the animation.\n"
    "Press arrow keys to adjust the view direction.\n"
    "   Press 'w' or 'W' (wireframe) to toggle whether wireframe or fill mode.\n"
    "Press 'M' (mesh) to increase the mesh resolution.\n"
    "Press 'm' (mesh) to decrease the mesh resolution.\n"
    "Press 'X' (faster) or 'x' (slower) to speed up or slow down the animation.\n"
    "Press ESCAPE to exit.\n"
    "Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n"
    "Press 'E' key (Emissive) to toggle rendering Emissive light.\n"
    "Press 'A' key (Ambient) to toggle rendering Ambient light.\n"
    "Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n"
    "Press 'S' key (Specular) to toggle rendering Specular light.\n"
    "Press 'F' key (Fresnel) to toggle using Schlick-Fresnel factor.\n"
    "Press 'V' key (Viewer) to toggle using a local viewer.\n"
    "Press 'H' key to enable, 'h' to disable, the halfway vector method (Halfway).\n"
    "Press ESCAPE to exit.\n";

// Needs a non-null string: glGetString returns null on an error, and std::string must not be built
// from that.
std::string Text(const GLubyte* s)
{
    return std::string(reinterpret_cast<const char*>(s));
}

}  // namespace

std::string ExpectedStartupText()
{
    // Has to come before the glGetString calls below, which need a current context to answer.
    if (EnsureGlTestContext() == nullptr) {
        return "";
    }
    // The renderer and OpenGL lines end without a full stop, the GLSL and GLEW lines with one.
    return "Renderer: " + Text(glGetString(GL_RENDERER)) + "\n" + "OpenGL version supported " +
           Text(glGetString(GL_VERSION)) + "\n" + "Supported GLSL version is " +
           Text(glGetString(GL_SHADING_LANGUAGE_VERSION)) + ".\n" + "Using GLEW version " +
           Text(glewGetString(GLEW_VERSION)) + ".\n" + "------------------------------\n" +
           kHelpText;
}
