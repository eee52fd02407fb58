// The GL life cycle that the sphere and the cylinder share: the GL objects
// created once, a build that gives the buffers new storage under the same
// names, records the interleaved layout chosen by the attribute locations
// and writes the mesh straight into the mapped buffers (nothing is written
// when either buffer cannot be mapped), and a draw that rebuilds first when
// the mesh is stale and draws only from a complete build. Each mesh keeps
// its own record of staleness.
#pragma once

#include <GL/glew.h>

#include "geometry/GlMeshPlatform.h"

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

// One build of a mesh: creates its objects on the first call, gives its
// buffers storage for numVertices vertices of the layout and numElements
// indices, records the layout and calls fill(vertices, elements, layout)
// on the mapped buffers. Nothing stays bound. True when the buffers hold
// the complete fill; false leaves GL's error for the application's check.
template <typename Fill>
bool BuildMeshBuffers(GLuint& vao, GLuint& vbo, GLuint& ebo, const int previousLocs[3], int posLoc,
                      int normalLoc, int texcoordsLoc, int numVertices, int numElements, Fill fill)
{
    GenerateMeshObjects(vao, vbo, ebo);
    const MeshLayout layout = MeshLayoutFor(normalLoc, texcoordsLoc);
    const GLsizeiptr vertexBytes =
        static_cast<GLsizeiptr>(numVertices) * layout.floatsPerVertex * GLsizeiptr{sizeof(float)};
    const GLsizeiptr elementBytes =
        static_cast<GLsizeiptr>(numElements) * GLsizeiptr{sizeof(unsigned int)};
    AllocateMeshBuffers(vao, vbo, ebo, vertexBytes, elementBytes);
    RecordMeshAttribLayout(previousLocs, posLoc, normalLoc, texcoordsLoc, layout);
    const bool filled = FillMappedMeshBuffers(
        [&](float* vertices, unsigned int* elements) { fill(vertices, elements, layout); });
    UnbindMeshBuildState();
    return filled;
}

// A mesh's Render: rebuild() when isStale(), then draw the triangles with
// the vertex array bound, unless the mesh is still stale (a build that
// could not map its buffers leaves their new storage undefined). No
// vertex array stays bound.
template <typename IsStale, typename Rebuild>
void RenderMeshTriangles(GLuint vao, int numElements, IsStale isStale, Rebuild rebuild)
{
    if (isStale()) {
        rebuild();
        if (isStale()) {
            return;
        }
    }
    glBindVertexArray(vao);
    DrawTriangleElements(GL_TRIANGLES, numElements, 0);
    glBindVertexArray(0);
}

// Deletes whichever of the three objects exist.
void DeleteMeshObjects(GLuint vao, GLuint vbo, GLuint ebo);
