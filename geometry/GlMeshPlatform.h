// The mesh code's platform places, where desktop OpenGL and WebGL 2 differ:
// mapping buffers for a fill, sending buffers from main memory and drawing
// elements. The desktop versions are the plain GL calls; the web versions
// (WebGL 2 has no glMapBuffer) are in GlMeshPlatformWeb.cpp.
#pragma once

#include <GL/glew.h>

#include <cstdint>

// Maps the whole buffer bound to `target` for writing all of it; nullptr
// when GL gives no pointer.
void* MapBufferForFill(GLenum target);
// Ends a mapping of MapBufferForFill; true when GL kept the contents.
bool UnmapFilledBuffer(GLenum target);

// glBufferData with GL_STATIC_DRAW, for buffers filled from main memory.
void SendBufferData(GLenum target, GLsizeiptr bytes, const void* data);

// glDrawElements of GL_TRIANGLES or GL_TRIANGLE_STRIP with 32-bit indices
// from the bound element buffer, starting at byteOffset.
void DrawTriangleElements(GLenum mode, GLsizei count, std::uintptr_t byteOffset);
