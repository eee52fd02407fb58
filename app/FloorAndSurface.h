// The floor grid and the wavy surface of revolution: both built from the
// one mesh resolution n into temporary arrays, sent with one glBufferData
// each and drawn as n triangle strips. Element 0 of each array of GL names
// is the floor, element 1 the wavy surface.
#pragma once

#include <cstddef>

extern unsigned int sceneVao[2];
extern unsigned int sceneVbo[2];
extern unsigned int sceneEbo[2];

// Sizes for resolution n, in floats and in indices.
std::size_t FloorVertexFloatCount(int n);    // 3(n+1)^2
std::size_t FloorElementCount(int n);        // 2n(n+1)
std::size_t SurfaceVertexFloatCount(int n);  // 6(n^2+1)
std::size_t SurfaceElementCount(int n);      // n(2n+1)

// Pure arithmetic, no GL: fill caller-owned arrays of the sizes above.
void FillFloorVertices(int n, float* vertices);
void FillFloorElements(int n, unsigned int* elements);
void FillSurfaceVertices(int n, float* vertices);
void FillSurfaceElements(int n, unsigned int* elements);

void InitFloorAndSurfaceArrays();
void BuildFloorMesh();
void BuildSurfaceMesh();

// The floor's strips with its vertex array bound (the frame loop sets the
// floor's normal, material and matrix first).
void DrawFloorStrips();
// Binds the surface's vertex array, sets its material and model-view
// matrix and draws its strips; the vertex array stays bound.
void DrawWavySurface();
