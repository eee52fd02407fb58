// Desktop OpenGL: the mesh platform places are the plain GL calls.
#include "geometry/GlMeshPlatform.h"

void* MapBufferForFill(GLenum target)
{
    return glMapBuffer(target, GL_WRITE_ONLY);
}

bool UnmapFilledBuffer(GLenum target)
{
    return glUnmapBuffer(target) == GL_TRUE;
}

void SendBufferData(GLenum target, GLsizeiptr bytes, const void* data)
{
    glBufferData(target, bytes, data, GL_STATIC_DRAW);
}

void DrawTriangleElements(GLenum mode, GLsizei count, std::uintptr_t byteOffset)
{
    glDrawElements(mode, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(byteOffset));
}
