// Desktop: GLSL 3.30 core, and float colour targets are core GL 3.0.
#include "app/views/ViewsPlatform.h"

const char* ViewShaderPrologue()
{
    return "#version 330 core\n";
}

bool FloatColorTargetsAvailable()
{
    return true;
}
