// The table of broken and odd shader files: how each is made from the
// real data/Vantrel.glsl, and what the demo must do with it.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/GlErrorLines.h"
#include "tests/e2e/ShaderFileLines.h"

extern const char* const kFileName;  // "Vantrel.glsl"

// The loader's line that follows each of its failure messages, and a
// loader message with that line.
std::string LocationLine(std::size_t lineNumber);
std::string LoaderReport(const std::string& message, std::size_t lineNumber);

struct Expected {
    std::string loaderErr;        // the loader's own messages
    std::vector<Block> registry;  // the blocks the loader leaves behind
    bool layoutMessage = false;
    SetUpError setUpError = SetUpError::None;
    bool gouraud = true;  // whether each program must build
    bool phong = true;
    // Whether the scene shows lit: the uniform buffer takes its size and
    // member offsets from the Gouraud program, so without it, or with the
    // global settings all written to one place, every pixel stays black.
    bool litPicture = true;
};

struct GeneratedFile {
    bool exists = true;
    std::string bytes;
    Expected expected;
};

struct BrokenFileCase {
    const char* label;
    std::function<GeneratedFile()> make;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os);

// The real file with a line that does not compile right after the version
// line of block `name`; `gouraud` and `phong` say which programs still build.
GeneratedFile SyntaxErrorIn(const std::string& name, bool gouraud, bool phong);

std::vector<BrokenFileCase> Cases();
