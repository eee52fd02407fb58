// WebGL 2 compiles GLSL ES 3.00: a typed block's first line
// "#version 330 core" is replaced; nothing else of the text changes. The
// precisions are the same in every stage, as uniform blocks shared by the
// vertex and fragment shader require.
#include "shadermgr/GlslPlatform.h"

namespace {

const char* const kDesktopVersionLine = "#version 330 core";
const char* const kWebPrologue =
    "#version 300 es\n"
    "precision highp float; precision highp int;\n"
    "#line 2\n";

// The first line without its line end (and a carriage return before it).
std::string FirstLine(const std::string& text, std::size_t& lineEnd)
{
    lineEnd = text.find('\n');
    std::string line = text.substr(0, lineEnd);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

const std::string& BlockTextForPlatform(const std::string& blockText, bool typedBlock,
                                        std::string& storage)
{
    if (!typedBlock) {
        return blockText;
    }
    std::size_t lineEnd = 0;
    if (FirstLine(blockText, lineEnd) != kDesktopVersionLine) {
        return blockText;  // the browser's compiler reports what it makes of it
    }
    storage = kWebPrologue;
    if (lineEnd != std::string::npos) {
        storage.append(blockText, lineEnd + 1, std::string::npos);
    }
    return storage;
}
