// GlShaderMgr::LoadShaderSource: reads a file of #beginglsl ... #endglsl
// code blocks line by line into the registry.
//
// Lines are read whole into a std::string, so a line of any length, NUL
// bytes included, is taken as it stands; memory grows only with the file.
// A carriage return before the line feed is dropped here on every platform,
// so CRLF files give the same texts as LF files. Every failure is printed
// and kept as a load record with the line the location line names.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shadermgr/BuildConsole.h"
#include "shadermgr/GlShaderMgr.h"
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
bool ReadLine(std::istream& in, std::string& line, bool& endedByLineFeed)
{
    if (!std::getline(in, line)) {
        return false;
    }
    endedByLineFeed = !in.eof();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

// The loader's state over one file, and where its failures are kept.
struct LoadState {
    const char* fileName = "";
    Diagnostics* diagnostics = nullptr;
    long long lineNumber = 1;
    bool lastLineEndedByLineFeed = true;
    const ShdrInfo* currentBlock = nullptr;
};

// The line an editor of the file shows for the loader's line number: at
// end of file the loader counts one line past the last, which exists only
// when the last line ended in a line feed (or the file is empty).
int FileLineOf(const LoadState& state, bool atEndOfFile)
{
    long long line = state.lineNumber;
    if (atEndOfFile && !state.lastLineEndedByLineFeed && line > 1) {
        line--;
    }
    return line > 2147483647LL ? 2147483647 : static_cast<int>(line);
}

// Prints `message` and the location line as the lines of one record.
bool Fail(LoadState& state, const std::string& message, bool atEndOfFile = false)
{
    Diagnostic record;
    record.stage = BuildStage::load;
    record.fileLine = FileLineOf(state, atEndOfFile);
    record.block = state.currentBlock != nullptr ? state.currentBlock->name : std::string();
    record.message = message;
    record.stream = ConsoleStream::standardError;
    ReportRecord(*state.diagnostics, record,
                 message + "\n     Error on line " + std::to_string(state.lineNumber) + " of " +
                     state.fileName + ".\n");
    return false;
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
// block; AllocateShdrInfo's refusal is the failure's message.
bool RegisterBlock(LoadState& state, const std::string& line, size_t afterMarker)
{
    std::string typeWord = NextWord(line, afterMarker);
    std::string name = NextWord(line, afterMarker);
    std::string refusal;
    if (!AllocateShdrInfoAt(typeWord, name, FileLineOf(state, false), refusal)) {
        return Fail(state, refusal);
    }
    state.currentBlock = GetShdrInfo(NumShdrInfos() - 1);
    return true;
}

// The loader's rules over lines from any stream; `fileName` only names
// the file in the location lines.
bool LoadShaderLines(std::istream& in, const char* fileName, Diagnostics& diagnostics)
{
    LoadState state;
    state.fileName = fileName;
    state.diagnostics = &diagnostics;
    const int startingCount = NumShdrInfos();
    std::string line;
    for (; ReadLine(in, line, state.lastLineEndedByLineFeed); state.lineNumber++) {
        size_t pos = 0;
        LineKind kind = ClassifyLine(NextWord(line, pos));
        if (kind == LineKind::beginLine) {
            if (state.currentBlock != nullptr) {
                return Fail(state,
                            "GlShaderMgr::LoadShaderSource: Unexpected #beginglsl while reading "
                            "source code.");
            }
            if (!RegisterBlock(state, line, pos)) {
                return false;
            }
        } else if (kind == LineKind::endLine) {
            if (state.currentBlock == nullptr) {
                return Fail(state,
                            "GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.");
            }
            EndLastShdrInfo(FileLineOf(state, false));
            state.currentBlock = nullptr;
        } else if (state.currentBlock != nullptr) {
            AppendLineToLastShdrInfo(line);
        }
    }
    if (state.currentBlock != nullptr) {
        return Fail(state,
                    "GlShaderMgr::LoadShaderSource: Unexpected EOF encountered, missing #endglsl.",
                    true);
    }
    if (NumShdrInfos() == startingCount) {
        return Fail(state, "GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!",
                    true);
    }
    return true;
}

}  // namespace

bool LoadShaderSource(const char* fileName)
{
    Diagnostics discarded;
    return LoadShaderSource(fileName, discarded);
}

bool LoadShaderSource(const char* fileName, Diagnostics& diagnostics)
{
    std::ifstream in(fileName);
    if (!in.is_open()) {
        const std::string message =
            std::string("GlShaderMgr::LoadShaderSource: Failed to open shader source file ") +
            fileName + ".";
        Diagnostic record;
        record.message = message;
        ReportRecord(diagnostics, record, message + "\n");
        return false;
    }
    return LoadShaderLines(in, fileName, diagnostics);
}

bool LoadShaderSourceText(const std::string& fileText, const char* fileName,
                          Diagnostics& diagnostics)
{
    std::istringstream in(fileText);
    return LoadShaderLines(in, fileName, diagnostics);
}

bool LoadShaderSourceText(const std::string& fileText, const char* fileName)
{
    Diagnostics discarded;
    return LoadShaderSourceText(fileText, fileName, discarded);
}

}  // namespace GlShaderMgr
