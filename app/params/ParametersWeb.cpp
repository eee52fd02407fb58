// The parameter table's entry points for the web page's panel: the list
// with every value, one value, a checked set, and Reset all, all as JSON
// text (app/params/ParametersJson.h). A returned text stays valid until the next
// call of the same function. Called from the page's script between frames;
// a change reaches the picture at the next frame, as on the desktop.
//
// Part of the web build only, linked straight into the demo like the
// shader editor's entry points.
#include <emscripten.h>

#include <string>

#include "app/params/Parameters.h"
#include "app/params/ParametersJson.h"

namespace {

std::string listText;
std::string valueText;
std::string reasonText;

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
}
