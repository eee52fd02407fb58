// The state the keys change, for the page's shared links: read as JSON,
// and reached again by pressing the keys themselves (so a shared state goes
// through the same calls as a user's presses, never around them).
//
// Part of the web build only, linked straight into the demo.
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <string>

#include "app/AppState.h"
#include "app/Keyboard.h"

namespace {

void AddFlag(std::string& json, const char* name, bool value)
{
    json += json.size() > 1 ? ",\"" : "\"";
    json += name;
    json += value ? "\":true" : "\":false";
}

void AddNumber(std::string& json, const char* name, double value)
{
    char text[40];
    snprintf(text, sizeof text, "%.17g", value);
    json += ",\"";
    json += name;
    json += "\":";
    json += text;
}

}  // namespace

extern "C" {

// {"gouraud":true,"fill":false,...,"lights":[true,...],"meshResolution":4,
// "orbitStep":0.001}; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* glintara_key_state()
{
    static std::string json;
    json = "{";
    AddFlag(json, "gouraud", gouraudSelected);
    AddFlag(json, "fill", fillMode);
    AddFlag(json, "culling", cullingOn);
    AddFlag(json, "animation", animationOn);
    AddFlag(json, "halfway", halfwayOn);
    AddFlag(json, "fresnel", fresnelOn);
    AddFlag(json, "emissive", globalSettings.EnableEmissive);
    AddFlag(json, "ambient", globalSettings.EnableAmbient);
    AddFlag(json, "diffuse", globalSettings.EnableDiffuse);
    AddFlag(json, "specular", globalSettings.EnableSpecular);
    AddFlag(json, "localViewer", globalSettings.LocalViewer);
    json += ",\"lights\":[";
    for (int k = 0; k < kNumLights; k++) {
        json += k > 0 ? "," : "";
        json += lights[k].IsEnabled ? "true" : "false";
    }
    json += "]";
    AddNumber(json, "meshResolution", meshResolution);
    AddNumber(json, "orbitStep", orbitStep);
    json += "}";
    return json.c_str();
}

// One press of the key with GLFW code `key`, with Shift when `shift` is
// not 0, through the key handler. Escape is not pressed from here: the page
// has no business stopping the demo.
EMSCRIPTEN_KEEPALIVE void glintara_press_key(int key, int shift)
{
    if (key == GLFW_KEY_ESCAPE) {
        return;
    }
    OnKey(glfwGetCurrentContext(), key, 0, GLFW_PRESS, shift != 0 ? GLFW_MOD_SHIFT : 0);
}
}
