// The floor's and the wavy surface's vertex arrays and buffers, their
// builds and their strip draws. Each build records the n it was made for,
// and the draws use that n: what is drawn always matches what the buffers
// hold.
#include "app/FloorAndSurface.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>

#include "app/AppState.h"
#include "geometry/GlMeshPlatform.h"
#include "lighting/PhongPrograms.h"

unsigned int sceneVao[2] = {0, 0};
unsigned int sceneVbo[2] = {0, 0};
unsigned int sceneEbo[2] = {0, 0};

namespace {

// The resolution each mesh's buffers were last built for; 0 before the
// first build, when nothing is drawn.
int builtResolution[2] = {0, 0};

// The vertex array is bound before the element buffer, so the element
// binding lands in this mesh's vertex array and in no other.
void SendMeshBuffers(int mesh, const float* vertices, std::size_t vertexFloats,
                     const unsigned int* elements, std::size_t elementCount)
{
    glBindVertexArray(sceneVao[mesh]);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[mesh]);
    SendBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexFloats * sizeof(float)),
                   vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[mesh]);
    SendBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(elementCount * sizeof(unsigned int)), elements);
}

// One build: temporary arrays of the mesh's sizes for n, left
// uninitialised (the fills write every entry), filled and sent.
template <typename FillVertices, typename FillElements>
void BuildMesh(int mesh, int n, std::size_t vertexFloats, std::size_t elementCount,
               FillVertices fillVertices, FillElements fillElements)
{
    std::unique_ptr<float[]> vertices(new float[vertexFloats]);
    std::unique_ptr<unsigned int[]> elements(new unsigned int[elementCount]);
    fillVertices(n, vertices.get());
    fillElements(n, elements.get());
    SendMeshBuffers(mesh, vertices.get(), vertexFloats, elements.get(), elementCount);
    builtResolution[mesh] = n;
}

void DrawStrips(int n, int stripLength, std::size_t (*stripStart)(int, int))
{
    for (int i = 0; i < n; i++) {
        const std::uintptr_t offset = stripStart(n, i) * sizeof(unsigned int);
        DrawTriangleElements(GL_TRIANGLE_STRIP, stripLength, offset);
    }
}

}  // namespace

void InitFloorAndSurfaceArrays()
{
    glGenVertexArrays(2, sceneVao);
    glGenBuffers(2, sceneVbo);
    glGenBuffers(2, sceneEbo);

    // The floor feeds positions only; its normal is a constant attribute
    // set by the frame loop.
    glBindVertexArray(sceneVao[kFloorMesh]);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[kFloorMesh]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[kFloorMesh]);
    glVertexAttribPointer(phPositionLocation, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(phPositionLocation);

    glBindVertexArray(sceneVao[kSurfaceMesh]);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[kSurfaceMesh]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[kSurfaceMesh]);
    glVertexAttribPointer(phPositionLocation, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(phPositionLocation);
    glVertexAttribPointer(phNormalLocation, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(phNormalLocation);
}

void BuildFloorMesh()
{
    const int n = meshResolution;
    BuildMesh(kFloorMesh, n, FloorVertexFloatCount(n), FloorElementCount(n), FillFloorVertices,
              FillFloorElements);
}

void BuildSurfaceMesh()
{
    const int n = meshResolution;
    BuildMesh(kSurfaceMesh, n, SurfaceVertexFloatCount(n), SurfaceElementCount(n),
              FillSurfaceVertices, FillSurfaceElements);
}

void DrawFloorStrips()
{
    const int n = builtResolution[kFloorMesh];
    DrawStrips(n, FloorStripLength(n), FloorStripStart);
}

void DrawSurfaceStrips()
{
    const int n = builtResolution[kSurfaceMesh];
    DrawStrips(n, SurfaceStripLength(n), SurfaceStripStart);
}
