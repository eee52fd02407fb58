// Sphere 255x255 and cylinder 255x255x255 fills, into plain memory and
// into freshly allocated mapped GL buffers, each beside a memset of the
// same number of bytes on the same path: memset is the speed of light for
// writing that much, so the ratio of the two times is the fill's cost.
// The GL runs use a hidden window of their own.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchContext.h"
#include "geometry/GlGeomCylinder.h"
#include "geometry/GlGeomSphere.h"

namespace {

constexpr int kFloatsPerVertex = 8;  // positions, normals and texture coordinates

// The mesh at the largest counts with all three attributes, and the byte
// sizes of its two buffers.
struct SphereCase {
    GlGeomSphere mesh{255, 255};
    size_t vertexBytes = sizeof(float) * kFloatsPerVertex * mesh.GetNumVertices(true);
    size_t elementBytes = sizeof(unsigned int) * mesh.GetNumElements();
};

struct CylinderCase {
    GlGeomCylinder mesh{255, 255, 255};
    size_t vertexBytes = sizeof(float) * kFloatsPerVertex * mesh.GetNumVertices(true);
    size_t elementBytes = sizeof(unsigned int) * mesh.GetNumElements();
};

template <typename Mesh>
void Fill(Mesh& mesh, void* vertices, void* elements)
{
    mesh.FillVertexAndIndexData(static_cast<float*>(vertices), static_cast<unsigned int*>(elements),
                                0, 3, 6, kFloatsPerVertex);
}

void Memset(size_t vertexBytes, size_t elementBytes, void* vertices, void* elements)
{
    std::memset(vertices, 0x3f, vertexBytes);
    std::memset(elements, 0x01, elementBytes);
}

template <typename Case, bool kFill>
void PlainMemory(benchmark::State& state)
{
    Case c;
    std::vector<unsigned char> vertices(c.vertexBytes);
    std::vector<unsigned char> elements(c.elementBytes);
    for (auto _ : state) {
        if (kFill) {
            Fill(c.mesh, vertices.data(), elements.data());
        } else {
            Memset(c.vertexBytes, c.elementBytes, vertices.data(), elements.data());
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(elements.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(c.vertexBytes + c.elementBytes));
}

// What a rebuild does to the buffers: new storage, a write-only map of
// each, the write, the unmaps.
template <typename Case, bool kFill>
void MappedBuffers(benchmark::State& state)
{
    if (!EnsureBenchContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    Case c;
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    for (auto _ : state) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertexBytes), nullptr,
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.elementBytes), nullptr,
                     GL_STATIC_DRAW);
        void* vertices = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
        void* elements = glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY);
        if (vertices == nullptr || elements == nullptr) {
            state.SkipWithError("glMapBuffer failed");
            break;
        }
        if (kFill) {
            Fill(c.mesh, vertices, elements);
        } else {
            Memset(c.vertexBytes, c.elementBytes, vertices, elements);
        }
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    }
    glFinish();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(c.vertexBytes + c.elementBytes));
}

void BM_SphereFillPlain(benchmark::State& s)
{
    PlainMemory<SphereCase, true>(s);
}
void BM_SphereMemsetPlain(benchmark::State& s)
{
    PlainMemory<SphereCase, false>(s);
}
void BM_SphereFillMapped(benchmark::State& s)
{
    MappedBuffers<SphereCase, true>(s);
}
void BM_SphereMemsetMapped(benchmark::State& s)
{
    MappedBuffers<SphereCase, false>(s);
}
void BM_CylinderFillPlain(benchmark::State& s)
{
    PlainMemory<CylinderCase, true>(s);
}
void BM_CylinderMemsetPlain(benchmark::State& s)
{
    PlainMemory<CylinderCase, false>(s);
}
void BM_CylinderFillMapped(benchmark::State& s)
{
    MappedBuffers<CylinderCase, true>(s);
}
void BM_CylinderMemsetMapped(benchmark::State& s)
{
    MappedBuffers<CylinderCase, false>(s);
}

BENCHMARK(BM_SphereFillPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereMemsetPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereFillMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereMemsetMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CylinderFillPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CylinderMemsetPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CylinderFillMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CylinderMemsetMapped)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // GLFW stays initialised to the end, as in every benchmark: ending it
    // unloads the GL driver before the leak check of a sanitizer build.
    return 0;
}
