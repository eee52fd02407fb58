// The desktop's terminal needs no word of which lines are record lines.
#include "shadermgr/ConsolePlatform.h"

namespace GlShaderMgr {

void MarkRecordLines(bool)
{
}

}  // namespace GlShaderMgr
