// The web build's outline fallback, for browsers without WEBGL_polygon_mode:
// every draw of outlines becomes GL_LINES of the edges of the triangles
// about to be drawn, culled here against the eye when face culling is on,
// since lines know nothing of faces. For that the positions and indices of
// every buffer are kept in main memory as they are sent. The polygon-mode
// switch (PolygonModePlatformWeb.cpp) turns it on and off and passes on
// what it is told; the web mesh platform hands it buffers and draws.
#pragma once

#include <GL/glew.h>

#include <cstdint>

// Whether this browser lacks WEBGL_polygon_mode; asked of it once.
bool OutlineFallbackNeeded();

void SetOutlineFallbackOn(bool outlines);
// Until it is told, the fallback draws no outlines: it would not know
// which attribute holds the positions.
void SetOutlineFallbackPositionLocation(GLuint location);
void SetOutlineFallbackModelview(const float columns[16]);

// A buffer's contents as they reach GL; kept only where the fallback is
// needed.
void KeepForOutlineFallback(GLenum target, GLuint buffer, const void* data, GLsizeiptr bytes);

// Whether outlines are on and drawn here: DrawOutlineFallback then draws in
// place of the mesh's own glDrawElements.
bool OutlineFallbackDraws();
void DrawOutlineFallback(GLenum mode, GLsizei count, std::uintptr_t byteOffset);
