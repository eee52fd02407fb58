// The parameter table's entry points for the web page's panel: the list
// with every value, one value, a checked set, Reset all, the presets and
// the texts of what a key changed, all as JSON
// text (app/params/ParametersJson.h). A returned text stays valid until the next
// call of the same function. Called from the page's script between frames;
// a change reaches the picture at the next frame, as on the desktop.
//
// Part of the web build only, linked straight into the demo like the
// shader editor's entry points.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/params/Parameters.h"
#include "app/params/ParametersJson.h"
#include "app/params/Presets.h"
#include "app/params/StateTexts.h"

namespace {

std::string listText;
std::string valueText;
std::string reasonText;
std::string presetsText;
std::string appliedText;
std::string keyText;

// A JSON string of plain text: quotes, backslashes and control bytes escaped.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string QuotedList(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); i++) {
        out += (i > 0 ? "," : "") + Quoted(texts[i]);
    }
    return out + "]";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* glintara_params_list()
{
    listText = ParametersListJson();
    return listText.c_str();
}

// The value as JSON, or null for an unknown name.
EMSCRIPTEN_KEEPALIVE const char* glintara_param_get(const char* name)
{
    valueText = ParameterValueJson(name != nullptr ? name : "");
    return valueText.c_str();
}

// "" when the value was set, otherwise why nothing changed.
EMSCRIPTEN_KEEPALIVE const char* glintara_param_set(const char* name, const char* jsonValue)
{
    reasonText =
        SetParameterFromJson(name != nullptr ? name : "", jsonValue != nullptr ? jsonValue : "");
    return reasonText.c_str();
}

EMSCRIPTEN_KEEPALIVE void glintara_params_reset()
{
    ResetParameters();
}

// The presets' names in their order, as a JSON list: the page's buttons.
EMSCRIPTEN_KEEPALIVE const char* glintara_presets_list()
{
    std::vector<std::string> names;
    for (int i = 0; i < NumPresets(); i++) {
        names.push_back(PresetAt(i).name);
    }
    presetsText = QuotedList(names);
    return presetsText.c_str();
}

// Applies a preset: {"refused": [...]} with the reason of every value the
// table refused (empty when all were set).
EMSCRIPTEN_KEEPALIVE const char* glintara_preset_apply(const char* name)
{
    std::vector<std::string> refused;
    ApplyPresetNamed(name != nullptr ? name : "", refused);
    appliedText = "{\"refused\":" + QuotedList(refused) + "}";
    return appliedText.c_str();
}

// What the key (a GLFW key code) just changed, "" for nothing worth a word.
EMSCRIPTEN_KEEPALIVE const char* glintara_key_text(int key, int shift)
{
    keyText = KeyChangeText(key, shift != 0);
    return keyText.c_str();
}
}
