// What loading a shader file, compiling and linking said, as data: one
// record per message (the loader's, the registry's, each entry of a
// driver's info log), each driver log whole as it came, and every console
// line the records printed with the record it belongs to. The one printer
// (BuildConsole.h) writes the console from the records as they arise; the
// editor, the file-line listing and the page's console read the same
// records instead of parsing the console's text.
#pragma once

#include <string>
#include <vector>

namespace GlShaderMgr {

enum class Severity { error, warning };
enum class BuildStage { load, compile, link, layout };
enum class ConsoleStream { standardOutput, standardError };

struct Diagnostic {
    Severity severity = Severity::error;
    BuildStage stage = BuildStage::load;
    int fileLine = 0;     // 1-based line of the shader file, 0 where none is known
    int fileColumn = 0;   // 1-based column of that line, 0 where the driver's is none
    std::string block;    // the code block `fileLine` falls in, or empty
    std::string message;  // as the loader, registry or driver wrote it
    ConsoleStream stream = ConsoleStream::standardError;
    int log = -1;  // index into Diagnostics::logs for compile and link records
    // A line that heads the entries of a driver log, or that follows from an
    // error recorded before it: printed on the console like any other, but
    // no problem of its own for a count or a list of problems.
    bool summary = false;
};

// A compile's or link's info log as the driver returned it, with the code
// blocks it was built from (in the order joined) and their begin lines.
struct DriverLog {
    BuildStage stage = BuildStage::compile;
    std::vector<std::string> blocks;
    std::vector<int> beginLines;  // file line of each block's #beginglsl, 0 if unknown
    std::string text;
};

// One line the printer wrote for a build, without its line feed.
struct ConsoleLine {
    ConsoleStream stream = ConsoleStream::standardError;
    std::string text;
    int record = -1;  // index into Diagnostics::records, -1 for a line of none
};

struct Diagnostics {
    std::vector<Diagnostic> records;
    std::vector<DriverLog> logs;
    std::vector<ConsoleLine> console;  // in the order printed
};

}  // namespace GlShaderMgr
