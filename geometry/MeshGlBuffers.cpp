// GL buffer and vertex array handling shared by the sphere and the cylinder.
#include "geometry/MeshGlBuffers.h"

namespace {

// glVertexAttribPointer ties the attribute to whatever buffer is bound to GL_ARRAY_BUFFER, so the
// mesh's vertex buffer and vertex array must both be bound by now.
void RecordAttrib(int loc, GLint components, GLsizei strideBytes, int offsetFloats)
{
    const GLuint index = static_cast<GLuint>(loc);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, strideBytes,
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
    glEnableVertexAttribArray(index);
}

}  // namespace

MeshLayout MeshLayoutFor(int normalLoc, int texcoordsLoc)
{
    const bool normals = normalLoc != -1;
    const bool texCoords = texcoordsLoc != -1;
    // With both attributes a vertex takes 8 floats, normal at 3 and texture coordinates at 6;
    // without normals it takes 5 and the texture coordinates move up to 3.
    return {3 + (normals ? 3 : 0) + (texCoords ? 2 : 0), normals ? 3 : -1,
            texCoords ? (normals ? 6 : 3) : -1};
}

void GenerateMeshObjects(GLuint& vao, GLuint& vbo, GLuint& ebo)
{
    // A nonzero vao stands for all three objects, so a rebuild keeps the existing names.
    if (vao != 0) {
        return;
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
}

void AllocateMeshBuffers(GLuint vao, GLuint vbo, GLuint ebo, GLsizeiptr vertexBytes,
                         GLsizeiptr elementBytes)
{
    // The element buffer binding is part of vertex array state, so the vertex array has to be
    // bound before ebo.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, elementBytes, nullptr, GL_STATIC_DRAW);
}

void RecordMeshAttribLayout(const int previousLocs[3], int posLoc, int normalLoc, int texcoordsLoc,
                            const MeshLayout& layout)
{
    for (int i = 0; i < 3; i++) {
        const int loc = previousLocs[i];
        // A location that moved to another attribute stays enabled: going from {0, 1, 2} to 0, 2,
        // -1 disables only 1.
        if (loc != -1 && loc != posLoc && loc != normalLoc && loc != texcoordsLoc) {
            glDisableVertexAttribArray(static_cast<GLuint>(loc));
        }
    }
    const GLsizei strideBytes = static_cast<GLsizei>(layout.floatsPerVertex * sizeof(float));
    RecordAttrib(posLoc, 3, strideBytes, 0);
    if (normalLoc != -1) {
        RecordAttrib(normalLoc, 3, strideBytes, layout.normalOffset);
    }
    if (texcoordsLoc != -1) {
        RecordAttrib(texcoordsLoc, 2, strideBytes, layout.texCoordsOffset);
    }
}

void UnbindMeshBuildState()
{
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DeleteMeshObjects(GLuint vao, GLuint vbo, GLuint ebo)
{
    // GL ignores the name 0, but even that call needs a context; the tests let a mesh with no
    // objects be destroyed without one.
    if (vao != 0) {
        glDeleteVertexArrays(1, &vao);
    }
    if (vbo != 0) {
        glDeleteBuffers(1, &vbo);
    }
    if (ebo != 0) {
        glDeleteBuffers(1, &ebo);
    }
}
