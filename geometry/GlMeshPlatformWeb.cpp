// WebGL 2: the mesh platform places of the web build.
//
// Buffers are mapped with glMapBufferRange(WRITE | INVALIDATE_BUFFER), the
// one access WebGL's emulation of mapping serves (the data reaches WebGL at
// unmap). Every buffer's contents are shown to the outline fallback as
// they reach WebGL, and while it draws the outlines it takes each draw.
#include "geometry/GlMeshPlatform.h"
#include "geometry/OutlineFallback.h"

namespace {

struct Mapping {
    GLuint buffer = 0;
    void* data = nullptr;
    GLsizeiptr bytes = 0;
};
Mapping arrayMapping;
Mapping elementMapping;

GLenum BindingQueryFor(GLenum target)
{
    return target == GL_ELEMENT_ARRAY_BUFFER ? GL_ELEMENT_ARRAY_BUFFER_BINDING
                                             : GL_ARRAY_BUFFER_BINDING;
}

GLuint BoundBuffer(GLenum target)
{
    GLint name = 0;
    glGetIntegerv(BindingQueryFor(target), &name);
    return static_cast<GLuint>(name);
}

Mapping* MappingFor(GLenum target)
{
    if (target == GL_ARRAY_BUFFER) {
        return &arrayMapping;
    }
    return target == GL_ELEMENT_ARRAY_BUFFER ? &elementMapping : nullptr;
}

}  // namespace

void* MapBufferForFill(GLenum target)
{
    Mapping* mapping = MappingFor(target);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    void* data =
        glMapBufferRange(target, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (mapping != nullptr) {
        *mapping = Mapping{BoundBuffer(target), data, bytes};
    }
    return data;
}

bool UnmapFilledBuffer(GLenum target)
{
    Mapping* mapping = MappingFor(target);
    if (mapping != nullptr && mapping->data != nullptr) {
        KeepForOutlineFallback(target, mapping->buffer, mapping->data, mapping->bytes);
        *mapping = Mapping{};
    }
    return glUnmapBuffer(target) == GL_TRUE;
}

void SendBufferData(GLenum target, GLsizeiptr bytes, const void* data)
{
    glBufferData(target, bytes, data, GL_STATIC_DRAW);
    KeepForOutlineFallback(target, BoundBuffer(target), data, bytes);
}

void DrawTriangleElements(GLenum mode, GLsizei count, std::uintptr_t byteOffset)
{
    if (OutlineFallbackDraws()) {
        DrawOutlineFallback(mode, count, byteOffset);
        return;
    }
    glDrawElements(mode, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(byteOffset));
}
