// libFuzzer entry for GlShaderMgr::LoadShaderSource: every input is a whole
// shader source file, loaded into an empty registry. Besides the
// sanitizers' checks it asserts what must hold for any bytes: a successful
// load registered a block, names stay unique and found by lookup, the
// registry holds no more bytes than the file, and loading the same file
// again after a success fails without adding anything.
#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shadermgr/GlShaderMgr.h"

namespace {

// The loader reads a named file; an in-memory file keeps the disk out of
// the loop. /proc/self/fd/N opens it afresh, at offset 0, on every load.
struct InputFile {
    int fd;
    std::string name;
};

const InputFile& TheInputFile()
{
    static const InputFile file = [] {
        int fd = memfd_create("glintara-shader-source", 0);
        if (fd < 0) {
            perror("memfd_create");
            abort();
        }
        return InputFile{fd, "/proc/self/fd/" + std::to_string(fd)};
    }();
    return file;
}

void WriteInput(const uint8_t* data, size_t size)
{
    int fd = TheInputFile().fd;
    if (ftruncate(fd, 0) != 0) {
        abort();
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) {
            abort();
        }
        done += static_cast<size_t>(n);
    }
}

size_t StoredBytes()
{
    size_t stored = 0;
    for (int i = 0; i < GlShaderMgr::NumShdrInfos(); i++) {
        const GlShaderMgr::ShdrInfo* info = GlShaderMgr::GetShdrInfo(i);
        assert(info != nullptr);
        assert(GlShaderMgr::FindShdrInfo(info->name) == info);
        assert(info->typeIndex >= 0 && info->typeIndex <= 3);
        assert(info->shaderObject == 0);
        stored += info->name.size() + info->sourceText.size();
    }
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GlShaderMgr::ClearRegistry();
    WriteInput(data, size);
    const char* fileName = TheInputFile().name.c_str();
    bool loaded = GlShaderMgr::LoadShaderSource(fileName);
    int count = GlShaderMgr::NumShdrInfos();
    assert(!loaded || count > 0);
    // Names come from begin lines and texts from the other lines, each
    // with one line feed that the file had (but for a last line).
    assert(StoredBytes() <= size + 1);
    if (loaded) {
        assert(!GlShaderMgr::LoadShaderSource(fileName));
        assert(GlShaderMgr::NumShdrInfos() == count);
    }
    GlShaderMgr::ClearRegistry();
    return 0;
}
