// Build and read-back helpers shared by the GL tests of the lighting code.
#include "LightingTestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "GlShaderMgr.h"
#include "PhongPrograms.h"
#include "TestFiles.h"

BuildOutput BuildLightingFromText(const std::string& fileText)
{
    GlShaderMgr::ResetRegistryForTesting();
    PhongPrograms = PhongProgramsData();
    ScratchDir dir;
    dir.WriteFile("Vantrel.glsl", fileText);

    BuildOutput output;
    fflush(stdout);
    fflush(stderr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    InDirectory(dir.Path(), [] { BuildLightingPrograms(); });
    fflush(stdout);
    fflush(stderr);
    output.err = testing::internal::GetCapturedStderr();
    output.out = testing::internal::GetCapturedStdout();
    return output;
}

BuildOutput BuildLightingFromShippedFile()
{
    const std::string text = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    EXPECT_FALSE(text.empty()) << "data/Vantrel.glsl not found";
    return BuildLightingFromText(text);
}

int CountOccurrences(const std::string& haystack, const std::string& needle)
{
    int count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + needle.size())) {
        count++;
    }
    return count;
}

int UniformBufferSize()
{
    GLint size = 0;
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size);
    return size;
}

void FillUniformBuffer(unsigned char pattern)
{
    const std::vector<unsigned char> bytes(static_cast<std::size_t>(UniformBufferSize()), pattern);
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

std::vector<unsigned char> ReadUniformBuffer()
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(UniformBufferSize()));
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    return bytes;
}

unsigned int WordAt(const std::vector<unsigned char>& bytes, int offset)
{
    unsigned int word = 0;
    if (offset >= 0 && static_cast<std::size_t>(offset) + sizeof word <= bytes.size()) {
        std::memcpy(&word, bytes.data() + offset, sizeof word);
    } else {
        ADD_FAILURE() << "offset " << offset << " outside the buffer of " << bytes.size();
    }
    return word;
}

float FloatAt(const std::vector<unsigned char>& bytes, int offset)
{
    const unsigned int word = WordAt(bytes, offset);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

unsigned int BitsOf(float value)
{
    unsigned int word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}
