// WebGL: no call on program 0.
#include "lighting/GlProgramPlatform.h"

bool PlatformTakesProgramCalls(unsigned int program)
{
    return program != 0;
}
