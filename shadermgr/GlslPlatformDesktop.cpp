// Desktop OpenGL compiles every block as written.
#include "shadermgr/GlslPlatform.h"

const std::string& BlockTextForPlatform(const std::string& blockText, bool /*typedBlock*/,
                                        std::string& /*storage*/)
{
    return blockText;
}
