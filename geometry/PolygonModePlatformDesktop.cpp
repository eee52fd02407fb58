// Desktop OpenGL: polygon mode is GL state; outlines need nothing else.
#include "geometry/PolygonModePlatform.h"

void SetPolygonOutlines(bool outlines)
{
    glPolygonMode(GL_FRONT_AND_BACK, outlines ? GL_LINE : GL_FILL);
}

void SetOutlinePositionLocation(GLuint /*location*/)
{
}

void NoteOutlineModelview(const float* /*columns*/)
{
}
