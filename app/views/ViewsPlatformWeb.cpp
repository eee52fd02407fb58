// Web: GLSL ES 3.00, and a float colour target only where the browser
// offers EXT_color_buffer_float (enabling it is what makes it usable).
#include <emscripten/html5.h>

#include "app/views/ViewsPlatform.h"

const char* ViewShaderPrologue()
{
    return "#version 300 es\nprecision highp float;\n";
}

bool FloatColorTargetsAvailable()
{
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    return context != 0 &&
           emscripten_webgl_enable_extension(context, "EXT_color_buffer_float") == EM_TRUE;
}
