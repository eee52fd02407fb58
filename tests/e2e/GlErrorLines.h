// The GL error lines the demo prints ("OpenGL ERROR: <name>.\n"), as this
// driver raises them for the same GL work done in the test's own context.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/ShaderFileLines.h"

// Every error pending in the test's context, as the demo would print it;
// takes them all.
std::string GlErrorLines();

// The error lines the demo's GL error check prints after `glWork`.
std::string GlErrorLinesOf(const std::function<void()>& glWork);

// The first GL call of set-up that fails decides the one error line of its
// final check (the driver keeps a single error flag per context; with
// another driver more lines may follow, which this table does not model).
enum class SetUpError {
    None,
    ProgramZero,  // uniform lookups on a program that failed to build
    OffsetQuery,  // a block member that is not an active uniform
};

// The lines set-up's final check prints, `registry` being the blocks the
// loader left (used for OffsetQuery).
std::string SetUpErrorLines(SetUpError kind, const std::vector<Block>& registry);
