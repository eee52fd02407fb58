// Edits of the shipped shader file's text; see ShaderTextEdits.h.
#include "tests/support/ShaderTextEdits.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

// Reads the shader file and makes edited copies by plain text search, leaving the file on disk as
// it is. A search that finds nothing records a test failure and returns the text unedited, so the
// calling test runs on.
std::string ShippedShaderText()
{
    return ReadWholeFile(SourcePath("data/Vantrel.glsl"));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << from << " in the shader file";
        return text;
    }
    return text.replace(at, from.size(), to);
}

std::string AfterVersion(const std::string& text, const std::string& block, const std::string& line)
{
    // The space before and line feed after keep "Lit" from matching inside "UnLit" or "Lit2".
    const std::size_t at = text.find(" " + block + "\n");
    const std::size_t version = at == std::string::npos ? at : text.find("#version", at);
    if (version == std::string::npos) {
        ADD_FAILURE() << "no version line in block " << block;
        return text;
    }
    std::string edited = text;
    return edited.insert(text.find('\n', version) + 1, line + "\n");
}

std::string WithPaddedGlobalBlock(const std::string& text)
{
    // Indentation and line feed are part of the match.
    return Replaced(text, "    vec3 GlobalAmbientColor;\n",
                    "    vec4 Padding;\n    vec3 GlobalAmbientColor;\n");
}
