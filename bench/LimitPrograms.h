// The limit benchmark's programs: the demo's frame drawn call for call with
// programs that do less than the demo's, to show how far the demo's frame
// is from what the driver needs for the same geometry.
//
//   Trivial: one transform and one constant colour.
//   Unlit:   the selected program's own vertex interface (the demo's
//            shader blocks, the same attributes and varyings) without the
//            lighting (bench/LimitShaders.glsl).
#pragma once

#include <string>

enum class FrameProgram { Demo, Trivial, Unlit };
constexpr int kNumFramePrograms = 3;

const char* FrameProgramName(FrameProgram program);

// Loads `limitShaderFile` into the shader registry beside the demo's blocks
// (the scene window must be open) and links the limit programs, which get
// the current projection matrix. False, after a message on standard error,
// when a program does not build.
bool BuildLimitPrograms(const std::string& limitShaderFile);

// Lets the demo's own frame code (BeginFrame's program choice and every
// model-view upload) use `program` in place of the selected lighting
// program, until the next call; FrameProgram::Demo puts the demo's
// programs back.
void UseFrameProgram(FrameProgram program);
