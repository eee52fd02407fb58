// Desktop GL: every program name goes to GL, program 0 included.
#include "lighting/GlProgramPlatform.h"

bool PlatformTakesProgramCalls(unsigned int /*program*/)
{
    return true;
}
