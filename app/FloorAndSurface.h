// The floor grid's and the wavy surface's GL objects: their vertex arrays
// and buffers, the builds for the one mesh resolution n (the arithmetic of
// FloorAndSurfaceFill.h into temporary arrays, sent with one glBufferData
// each) and the draws of their n triangle strips. Element 0 of each array
// of GL names is the floor, element 1 the wavy surface.
#pragma once

#include "app/FloorAndSurfaceFill.h"

// Which element of the arrays of GL names belongs to which mesh.
constexpr int kFloorMesh = 0;
constexpr int kSurfaceMesh = 1;

extern unsigned int sceneVao[2];
extern unsigned int sceneVbo[2];
extern unsigned int sceneEbo[2];

void InitFloorAndSurfaceArrays();
// Both build for the current meshResolution and leave the mesh's vertex
// array and buffers bound.
void BuildFloorMesh();
void BuildSurfaceMesh();

// The strips of the last build, with the mesh's vertex array bound by the
// caller (which sets the material and matrix first).
void DrawFloorStrips();
void DrawSurfaceStrips();
