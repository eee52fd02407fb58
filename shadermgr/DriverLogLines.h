// The one place where a line of a driver's info log becomes a line of the
// shader file. Drivers count lines through the text GL joined from the
// blocks of one compile; the file counts them through every block and
// marker line. Mesa writes "0:163(23): error: ...", ANGLE (the browsers)
// "ERROR: 0:20: ...", and link logs often just "error: ...".
#pragma once

#include <string>
#include <vector>

#include "shadermgr/BuildDiagnostics.h"

namespace GlShaderMgr {

// One block of a compile, in the order its text was joined.
struct JoinedBlock {
    std::string name;
    int beginLine = 0;  // file line of its #beginglsl line
    int endLine = 0;    // file line of its #endglsl line, 0 when it has none
    std::string text;   // its lines, each ending in a line feed
};

// One line of an info log, read.
struct DriverLogEntry {
    Severity severity = Severity::error;
    long long joinedLine = -1;  // line of the joined text, -1 when the line names none
    long long column = 0;       // the driver's column, 0 when it gives none
    std::string message;        // the text after the location and severity
};

// Reads one log line; false for an empty line. A line in neither form is
// an error entry with no line whose message is the whole line.
bool ReadDriverLogLine(const std::string& line, DriverLogEntry& entry);

struct FileLocation {
    int line = 0;  // 0: none
    int column = 0;
    std::string block;
};

// Where line `joinedLine` of the text joined from `blocks` stands in the
// file. One past the joined text (a driver's end of input) is the last
// block's end line; anything else outside the text is none. A driver's
// column is kept only where it is a column of the file's line: Mesa counts
// it through text whose white-space runs and comments are collapsed.
FileLocation FileLocationOf(const std::vector<JoinedBlock>& blocks, long long joinedLine,
                            long long column);

// Stores `log` as the next log of `diagnostics` and reports its records,
// printing each as it is made: `headline` (the line above the log), then
// one record per entry of the log, located through `blocks`, each printed
// as its line of the log; then the empty line that ends the report. A log
// line that is no entry (an empty one) is printed as a line of the record
// before it. On standard output: "HEADLINE\nLOG\n" byte for byte. Returns
// the headline record's index.
int ReportDriverLog(DriverLog log, const std::vector<JoinedBlock>& blocks,
                    const std::string& headline, Diagnostics& diagnostics);

}  // namespace GlShaderMgr
