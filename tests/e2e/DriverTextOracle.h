// The words the demo must print while it builds its two lighting programs
// from a registry of code blocks, worked out by doing the same GL work in
// the test's own context: the compile and link info logs are this
// driver's, never text copied from one driver.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/ShaderFileLines.h"

// What the demo must print on each stream while building, and which
// programs must result.
struct BuildOutcome {
    std::string out;
    std::string err;
    bool gouraud = false;
    bool phong = false;
};

// Compiles and links as the demo's shader manager does, adding the
// messages it must print to `outcome`. Needs the test's GL context.
class ProgramOracle {
public:
    ProgramOracle(const std::vector<Block>& blocks, BuildOutcome& result)
        : registry(blocks), outcome(result)
    {
    }

    // A shader from the named blocks, 0 when the demo's would fail.
    unsigned int Compile(const std::vector<std::string>& names);
    // Whether both shaders exist and link; the program is not kept.
    bool Link(unsigned int vertex, unsigned int fragment);

private:
    const std::vector<Block>& registry;
    BuildOutcome& outcome;
};

// Both lighting programs from the blocks the demo would use.
BuildOutcome BuildBothPrograms(const std::vector<Block>& registry);
