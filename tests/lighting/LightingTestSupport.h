// Helpers of the lighting tests: building both programs from a given shader
// file in a fresh folder, and reading the uniform buffer back.
#pragma once

#include <string>
#include <vector>

struct BuildOutput {
    std::string out;  // standard output during the build
    std::string err;  // standard error during the build
};

// Empties the code-block registry and PhongPrograms, writes `fileText` as
// "Vantrel.glsl" into a fresh folder and runs BuildLightingPrograms there,
// capturing both streams. Needs a current GL context.
BuildOutput BuildLightingFromText(const std::string& fileText);

// The same with the shader file of the source tree, data/Vantrel.glsl.
BuildOutput BuildLightingFromShippedFile();

// Number of times `needle` occurs in `haystack`.
int CountOccurrences(const std::string& haystack, const std::string& needle);

// Size in bytes of PhongPrograms.uniformBuffer.
int UniformBufferSize();
// Sets every byte of the uniform buffer to `pattern`.
void FillUniformBuffer(unsigned char pattern);
// The whole uniform buffer, read back with glGetBufferSubData.
std::vector<unsigned char> ReadUniformBuffer();

// 32-bit words and floats at a byte offset of a read-back buffer.
unsigned int WordAt(const std::vector<unsigned char>& bytes, int offset);
float FloatAt(const std::vector<unsigned char>& bytes, int offset);
// Bit pattern of a float, to compare floats exactly.
unsigned int BitsOf(float value);
