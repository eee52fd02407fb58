// Helpers of the lighting tests: building both programs from a given shader
// file in a fresh folder, and reading the uniform buffer back.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlBufferReadback.h"

// What the build printed on each stream.
using BuildOutput = ConsoleOutput;

// Empties the code-block registry and PhongPrograms, writes `fileText` as
// "Vantrel.glsl" into a fresh folder and runs BuildLightingPrograms there,
// capturing both streams. Needs a current GL context.
BuildOutput BuildLightingFromText(const std::string& fileText);

// The same with the shader file of the source tree, data/Vantrel.glsl.
BuildOutput BuildLightingFromShippedFile();

// Size in bytes of PhongPrograms.uniformBuffer.
int UniformBufferSize();
// Sets every byte of the uniform buffer to `pattern`.
void FillUniformBuffer(unsigned char pattern);
// The whole uniform buffer, read back.
std::vector<unsigned char> ReadUniformBuffer();
