// The floor grid's and the wavy surface's vertices and elements for a
// resolution n, on caller-owned plain memory: pure arithmetic, no GL, so
// tests can check every float bit for bit against the formulas.
//
// The floor: (n+1)^2 positions, row by row, from (-5, 0, -5) to (5, 0, 5),
// and n strips of 2n+2 indices. The wavy surface: the centre, then n
// slices of n rings (position and normal), and n strips of 2n+1 indices
// that fan out from the centre, the last strip joining slice n-1 to slice
// 0. Both meshes' first triangle of every strip is counter-clockwise seen
// from above.
#pragma once

#include <cstddef>

// Sizes for resolution n, in floats and in indices.
std::size_t FloorVertexFloatCount(int n);    // 3(n+1)^2
std::size_t FloorElementCount(int n);        // 2n(n+1)
std::size_t SurfaceVertexFloatCount(int n);  // 6(n^2+1)
std::size_t SurfaceElementCount(int n);      // n(2n+1)

// Indices in one strip, and where strip i begins, in indices.
int FloorStripLength(int n);                      // 2n+2
std::size_t FloorStripStart(int n, int strip);    // 2i(n+1)
int SurfaceStripLength(int n);                    // 2n+1
std::size_t SurfaceStripStart(int n, int strip);  // i(2n+1)

// Fill arrays of the sizes above.
void FillFloorVertices(int n, float* vertices);
void FillFloorElements(int n, unsigned int* elements);
void FillSurfaceVertices(int n, float* vertices);
void FillSurfaceElements(int n, unsigned int* elements);
