// Build and read-back helpers shared by the GL tests of the lighting code.
#include "tests/lighting/LightingTestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"
#include "shadermgr/GlShaderMgr.h"
#include "tests/support/TestFiles.h"

BuildOutput BuildLightingFromText(const std::string& fileText)
{
    // Both globals outlive a test, so they are emptied first; blocks and buffer names of an
    // earlier build would otherwise still be in them.
    GlShaderMgr::ClearRegistry();
    PhongPrograms = PhongProgramsData();
    ScratchDir dir;
    dir.WriteFile(kShaderFileName, fileText);

    // BuildLightingPrograms takes no path, so it runs with the fresh folder as the current one.
    return ConsoleOutputOf([&] { InDirectory(dir.Path(), [] { BuildLightingPrograms(); }); });
}

BuildOutput BuildLightingFromShippedFile()
{
    const std::string text = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    // Empty text is recorded as a failure, yet the build still runs on it.
    EXPECT_FALSE(text.empty()) << "data/Vantrel.glsl not found";
    return BuildLightingFromText(text);
}

int UniformBufferSize()
{
    return BufferSize(PhongPrograms.uniformBuffer);
}

void FillUniformBuffer(unsigned char pattern)
{
    const std::vector<unsigned char> bytes(static_cast<std::size_t>(UniformBufferSize()), pattern);
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    // Writes into the existing storage, so the buffer keeps its size; it stays bound to
    // GL_UNIFORM_BUFFER afterwards.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

std::vector<unsigned char> ReadUniformBuffer()
{
    return ReadBufferBytes(PhongPrograms.uniformBuffer);
}
