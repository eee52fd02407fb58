// What loading a shader file, compiling and linking said, as data: one
// record per message (the loader's, the registry's, each entry of a
// driver's info log) and each driver log whole as it came. The console
// prints these as they arise; the editor and the file-line listing read
// the same records instead of parsing the console's text.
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
};

// A compile's or link's info log as the driver returned it, with the code
// blocks it was built from (in the order joined) and their begin lines.
struct DriverLog {
    BuildStage stage = BuildStage::compile;
    std::vector<std::string> blocks;
    std::vector<int> beginLines;  // file line of each block's #beginglsl, 0 if unknown
    std::string text;
};

struct Diagnostics {
    std::vector<Diagnostic> records;
    std::vector<DriverLog> logs;
};

}  // namespace GlShaderMgr
