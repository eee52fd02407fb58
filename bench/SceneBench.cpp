// Floor and wavy surface at the largest resolution, n = 80: the fills into
// plain memory, and the whole builds (temporary arrays, fill, one
// glBufferData per buffer), each beside a memset of the same number of
// bytes on the same path, the speed of light for writing that much. The GL
// runs use a hidden window of their own.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/AppState.h"
#include "bench/BenchContext.h"
#include "app/FloorAndSurface.h"

namespace {

constexpr int kResolution = 80;

// The floor's and surface's vertex arrays are made once per program.
bool EnsureSceneBenchContext()
{
    static bool ready = false;
    if (!ready && EnsureBenchContext()) {
        InitFloorAndSurfaceArrays();
        ready = true;
    }
    return ready;
}

struct MeshSizes {
    std::size_t vertexBytes;
    std::size_t elementBytes;
};

MeshSizes FloorSizes()
{
    return {FloorVertexFloatCount(kResolution) * sizeof(float),
            FloorElementCount(kResolution) * sizeof(unsigned int)};
}

MeshSizes SurfaceSizes()
{
    return {SurfaceVertexFloatCount(kResolution) * sizeof(float),
            SurfaceElementCount(kResolution) * sizeof(unsigned int)};
}

void FillFloor(float* vertices, unsigned int* elements)
{
    FillFloorVertices(kResolution, vertices);
    FillFloorElements(kResolution, elements);
}

void FillSurface(float* vertices, unsigned int* elements)
{
    FillSurfaceVertices(kResolution, vertices);
    FillSurfaceElements(kResolution, elements);
}

template <MeshSizes (*Sizes)(), void (*FillMesh)(float*, unsigned int*)>
void FillIntoPlainMemory(benchmark::State& state)
{
    const MeshSizes sizes = Sizes();
    std::vector<float> vertices(sizes.vertexBytes / sizeof(float));
    std::vector<unsigned int> elements(sizes.elementBytes / sizeof(unsigned int));
    for (auto _ : state) {
        FillMesh(vertices.data(), elements.data());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(elements.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(sizes.vertexBytes + sizes.elementBytes));
}

template <MeshSizes (*Sizes)()>
void MemsetPlainMemory(benchmark::State& state)
{
    const MeshSizes sizes = Sizes();
    std::vector<unsigned char> vertices(sizes.vertexBytes);
    std::vector<unsigned char> elements(sizes.elementBytes);
    for (auto _ : state) {
        std::memset(vertices.data(), 0x3f, sizes.vertexBytes);
        std::memset(elements.data(), 0x01, sizes.elementBytes);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(elements.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(sizes.vertexBytes + sizes.elementBytes));
}

// Finishing the GL work inside the timing: the driver may copy lazily.
void FinishGl()
{
    glFinish();
}

template <MeshSizes (*Sizes)(), void (*Build)()>
void BuildWithGl(benchmark::State& state)
{
    if (!EnsureSceneBenchContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    meshResolution = kResolution;
    const MeshSizes sizes = Sizes();
    for (auto _ : state) {
        Build();
        FinishGl();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(sizes.vertexBytes + sizes.elementBytes));
}

// The same path with memset in place of the fill: fresh temporary arrays,
// memset, one glBufferData each into the same mesh's buffers.
template <MeshSizes (*Sizes)(), int kMesh>
void MemsetBuildWithGl(benchmark::State& state)
{
    if (!EnsureSceneBenchContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    const MeshSizes sizes = Sizes();
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> vertices(new unsigned char[sizes.vertexBytes]);
        std::unique_ptr<unsigned char[]> elements(new unsigned char[sizes.elementBytes]);
        std::memset(vertices.get(), 0x3f, sizes.vertexBytes);
        std::memset(elements.get(), 0x01, sizes.elementBytes);
        glBindVertexArray(sceneVao[kMesh]);
        glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[kMesh]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizes.vertexBytes), vertices.get(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[kMesh]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizes.elementBytes),
                     elements.get(), GL_STATIC_DRAW);
        FinishGl();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(sizes.vertexBytes + sizes.elementBytes));
}

BENCHMARK(FillIntoPlainMemory<FloorSizes, FillFloor>)->Name("Floor80/Fill/PlainMemory");
BENCHMARK(MemsetPlainMemory<FloorSizes>)->Name("Floor80/Memset/PlainMemory");
BENCHMARK(FillIntoPlainMemory<SurfaceSizes, FillSurface>)->Name("Surface80/Fill/PlainMemory");
BENCHMARK(MemsetPlainMemory<SurfaceSizes>)->Name("Surface80/Memset/PlainMemory");
BENCHMARK(BuildWithGl<FloorSizes, BuildFloorMesh>)->Name("Floor80/Build/GlBuffers");
BENCHMARK(MemsetBuildWithGl<FloorSizes, 0>)->Name("Floor80/Memset/GlBuffers");
BENCHMARK(BuildWithGl<SurfaceSizes, BuildSurfaceMesh>)->Name("Surface80/Build/GlBuffers");
BENCHMARK(MemsetBuildWithGl<SurfaceSizes, 1>)->Name("Surface80/Memset/GlBuffers");

}  // namespace

BENCHMARK_MAIN();
