// Outlines or filled polygons for every draw, where desktop OpenGL and
// WebGL 2 differ. Desktop: glPolygonMode. Web (no glPolygonMode): the
// WEBGL_polygon_mode extension where the browser has it, else the outline
// fallback (geometry/OutlineFallback.h), which draws the edges of each
// mesh's triangles as lines and leaves out the back faces itself; for that
// it is told where the positions come from and the model-view matrix of
// each draw. Desktop and the extension take no notice of either.
#pragma once

#include <GL/glew.h>

// Polygons as outlines (true) or filled (false), front and back alike.
void SetPolygonOutlines(bool outlines);

// The generic vertex attribute that feeds positions to every mesh draw.
void SetOutlinePositionLocation(GLuint location);

// The model-view matrix (column-major) of the draws that follow.
void NoteOutlineModelview(const float columns[16]);
