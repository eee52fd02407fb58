// GlShaderMgr::LoadShaderSource: reads a file of #beginglsl ... #endglsl
// code blocks line by line into the registry.
//
// Lines are read whole into a std::string, so a line of any length, NUL
// bytes included, is taken as it stands; memory grows only with the file.
// A carriage return before the line feed is dropped here on every platform,
// so CRLF files give the same texts as LF files.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/ShaderMgrConsole.h"
#include "shadermgr/RegistryReload.h"

namespace GlShaderMgr {

namespace {

const char* const whiteSpace = " \t\v\f\r\n";
const std::string beginMarker = "#beginglsl";
const std::string endMarker = "#endglsl";

// The next run of non-white-space bytes at or after `pos`, or an empty
// string when there is none; `pos` moves past the word.
std::string NextWord(const std::string& line, size_t& pos)
{
    size_t start = line.find_first_not_of(whiteSpace, pos);
    if (start == std::string::npos) {
        pos = line.size();
        return std::string();
    }
    size_t end = line.find_first_of(whiteSpace, start);
    if (end == std::string::npos) {
        end = line.size();
    }
    pos = end;
    return line.substr(start, end - start);
}

bool StartsWith(const std::string& word, const std::string& marker)
{
    return word.compare(0, marker.size(), marker) == 0;
}

// Reads one line without its line feed, and without a carriage return
// that stood directly before the line feed. False at end of file.
bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) {
        return false;
    }
    bool endedByLineFeed = !in.eof();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

void PrintLocation(long long lineNumber, const char* fileName)
{
    PrintErrorLine("     Error on line " + std::to_string(lineNumber) + " of " + fileName + ".");
}

enum class LineKind { beginLine, endLine, otherLine };

LineKind ClassifyLine(const std::string& firstWord)
{
    if (StartsWith(firstWord, beginMarker)) {
        return LineKind::beginLine;
    }
    if (StartsWith(firstWord, endMarker)) {
        return LineKind::endLine;
    }
    return LineKind::otherLine;
}

// Reads the type word and the name after the marker and registers the
// block; AllocateShdrInfo prints its own message when it refuses.
bool RegisterBlock(const std::string& line, size_t afterMarker)
{
    std::string typeWord = NextWord(line, afterMarker);
    std::string name = NextWord(line, afterMarker);
    return AllocateShdrInfo(typeWord, name);
}

// The loader's rules over lines from any stream; `fileName` only names
// the file in the location lines.
bool LoadShaderLines(std::istream& in, const char* fileName)
{
    const int startingCount = NumShdrInfos();
    bool insideBlock = false;
    long long lineNumber = 1;
    std::string line;
    for (; ReadLine(in, line); lineNumber++) {
        size_t pos = 0;
        LineKind kind = ClassifyLine(NextWord(line, pos));
        if (kind == LineKind::beginLine) {
            if (insideBlock) {
                PrintErrorLine(
                    "GlShaderMgr::LoadShaderSource: Unexpected #beginglsl while reading source "
                    "code.");
                PrintLocation(lineNumber, fileName);
                return false;
            }
            if (!RegisterBlock(line, pos)) {
                PrintLocation(lineNumber, fileName);
                return false;
            }
            insideBlock = true;
        } else if (kind == LineKind::endLine) {
            if (!insideBlock) {
                PrintErrorLine("GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.");
                PrintLocation(lineNumber, fileName);
                return false;
            }
            insideBlock = false;
        } else if (insideBlock) {
            AppendLineToLastShdrInfo(line);
        }
    }
    if (insideBlock) {
        PrintErrorLine(
            "GlShaderMgr::LoadShaderSource: Unexpected EOF encountered, missing #endglsl.");
        PrintLocation(lineNumber, fileName);
        return false;
    }
    if (NumShdrInfos() == startingCount) {
        PrintErrorLine("GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!");
        PrintLocation(lineNumber, fileName);
        return false;
    }
    return true;
}

}  // namespace

bool LoadShaderSource(const char* fileName)
{
    std::ifstream in(fileName);
    if (!in.is_open()) {
        PrintErrorLine(
            std::string("GlShaderMgr::LoadShaderSource: Failed to open shader source file ") +
            fileName + ".");
        return false;
    }
    return LoadShaderLines(in, fileName);
}

bool LoadShaderSourceText(const std::string& fileText, const char* fileName)
{
    std::istringstream in(fileText);
    return LoadShaderLines(in, fileName);
}

}  // namespace GlShaderMgr
