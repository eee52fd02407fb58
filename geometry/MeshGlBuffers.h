// The GL side that the sphere and the cylinder share: the interleaved
// vertex layout chosen by attribute locations, new buffer storage under
// the same names, the vertex array's attribute records, and the write into
// mapped buffers that refuses to write when either buffer cannot be mapped.
#pragma once

#include <GL/glew.h>

#include "GlMeshPlatform.h"

// Offsets and stride in floats; -1 marks an absent attribute.
struct MeshLayout {
    int floatsPerVertex;
    int normalOffset;
    int texCoordsOffset;
};

MeshLayout MeshLayoutFor(int normalLoc, int texcoordsLoc);

// Creates the vertex array and both buffers when vao is 0.
void GenerateMeshObjects(GLuint& vao, GLuint& vbo, GLuint& ebo);

// Binds the vertex array and both buffers and gives the buffers new,
// undefined storage of the given sizes.
void AllocateMeshBuffers(GLuint vao, GLuint vbo, GLuint ebo, GLsizeiptr vertexBytes,
                         GLsizeiptr elementBytes);

// Records the layout for the bound vertex array and buffer. Locations of
// the previous layout that are no longer used are disabled, so that no
// stale attribute reads past the new storage.
void RecordMeshAttribLayout(const int previousLocs[3], int posLoc, int normalLoc, int texcoordsLoc,
                            const MeshLayout& layout);

// Maps both bound buffers write-only and calls fill(vertices, elements)
// only when both maps succeed. Whatever was mapped is unmapped. True when
// the buffers now hold the complete fill.
template <typename Fill>
bool FillMappedMeshBuffers(Fill fill)
{
    float* vertices = static_cast<float*>(MapBufferForFill(GL_ARRAY_BUFFER));
    unsigned int* elements = static_cast<unsigned int*>(MapBufferForFill(GL_ELEMENT_ARRAY_BUFFER));
    if (vertices != nullptr && elements != nullptr) {
        fill(vertices, elements);
    }
    const bool verticesKept = vertices != nullptr && UnmapFilledBuffer(GL_ARRAY_BUFFER);
    const bool elementsKept = elements != nullptr && UnmapFilledBuffer(GL_ELEMENT_ARRAY_BUFFER);
    return verticesKept && elementsKept;
}

// Unbinds the vertex array first, so that it keeps its element buffer,
// then both buffers.
void UnbindMeshBuildState();

// Deletes whichever of the three objects exist.
void DeleteMeshObjects(GLuint vao, GLuint vbo, GLuint ebo);
