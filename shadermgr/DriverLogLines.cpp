// Reading driver info-log lines and locating them in the shader file.
//
// Lines are read by hand, not with std::regex: a log may be megabytes long
// and hold any bytes, and a number of any length must neither overflow nor
// match. The joined text's line starts are found once per log, so a log of
// many entries costs one pass over the blocks plus one look-up per entry.
#include "shadermgr/DriverLogLines.h"

#include <cstddef>

#include "shadermgr/BuildConsole.h"

namespace GlShaderMgr {

namespace {

// Larger numbers are all "far past any text".
constexpr long long kNumberCap = 1000000000000LL;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of digits at `pos`; false when there is none.
bool ReadNumber(const std::string& line, std::size_t& pos, long long& value)
{
    const std::size_t start = pos;
    value = 0;
    while (pos < line.size() && IsDigit(line[pos])) {
        if (value < kNumberCap) {
            value = value * 10 + (line[pos] - '0');
        }
        pos++;
    }
    if (value > kNumberCap) {
        value = kNumberCap;
    }
    return pos > start;
}

bool ReadText(const std::string& line, std::size_t& pos, const char* text)
{
    const std::string expected(text);
    if (line.compare(pos, expected.size(), expected) != 0) {
        return false;
    }
    pos += expected.size();
    return true;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Mesa: "0:163(23): error: message", the kind word possibly longer
// ("preprocessor error").
bool ReadMesaForm(const std::string& line, DriverLogEntry& entry)
{
    std::size_t pos = 0;
    long long source = 0;
    long long joinedLine = 0;
    long long column = 0;
    if (!ReadNumber(line, pos, source) || !ReadText(line, pos, ":") ||
        !ReadNumber(line, pos, joinedLine) || !ReadText(line, pos, "(") ||
        !ReadNumber(line, pos, column) || !ReadText(line, pos, "): ")) {
        return false;
    }
    const std::size_t colon = line.find(": ", pos);
    if (colon == std::string::npos) {
        return false;
    }
    const std::string kind = line.substr(pos, colon - pos);
    if (EndsWith(kind, "error")) {
        entry.severity = Severity::error;
    } else if (EndsWith(kind, "warning")) {
        entry.severity = Severity::warning;
    } else {
        return false;
    }
    entry.joinedLine = joinedLine;
    entry.column = column;
    entry.message = line.substr(colon + 2);
    return true;
}

// "ERROR: " or "WARNING: " (ANGLE), "error: " or "warning: " (link logs).
bool ReadSeverityWord(const std::string& line, std::size_t& pos, Severity& severity)
{
    if (ReadText(line, pos, "ERROR: ") || ReadText(line, pos, "error: ")) {
        severity = Severity::error;
        return true;
    }
    if (ReadText(line, pos, "WARNING: ") || ReadText(line, pos, "warning: ")) {
        severity = Severity::warning;
        return true;
    }
    return false;
}

// ANGLE: "ERROR: 0:20: message".
bool ReadAngleForm(const std::string& line, std::size_t pos, DriverLogEntry& entry)
{
    long long source = 0;
    long long joinedLine = 0;
    if (!ReadNumber(line, pos, source) || !ReadText(line, pos, ":") ||
        !ReadNumber(line, pos, joinedLine) || !ReadText(line, pos, ": ")) {
        return false;
    }
    entry.joinedLine = joinedLine;
    entry.message = line.substr(pos);
    return true;
}

// The joined text of one compile, its line starts found once.
class JoinedText {
public:
    explicit JoinedText(const std::vector<JoinedBlock>& joined) : blocks(joined)
    {
        lineStarts.resize(blocks.size());
        for (std::size_t b = 0; b < blocks.size(); b++) {
            const std::string& text = blocks[b].text;
            std::size_t start = 0;
            for (std::size_t at = text.find('\n'); at != std::string::npos;
                 at = text.find('\n', at + 1)) {
                lineStarts[b].push_back(start);
                start = at + 1;
            }
            totalLines += static_cast<long long>(lineStarts[b].size());
        }
    }

    FileLocation Locate(long long joinedLine, long long column) const
    {
        FileLocation location;
        if (blocks.empty()) {
            return location;
        }
        if (joinedLine == totalLines + 1) {
            const JoinedBlock& last = blocks.back();
            if (last.endLine > 0) {
                location.line = last.endLine;
                location.block = last.name;
            }
            return location;
        }
        if (joinedLine < 1 || joinedLine > totalLines) {
            return location;
        }
        long long before = 0;
        for (std::size_t b = 0; b < blocks.size(); b++) {
            const long long count = static_cast<long long>(lineStarts[b].size());
            if (joinedLine <= before + count) {
                if (blocks[b].beginLine <= 0) {
                    return location;
                }
                const long long k = joinedLine - before;  // 1-based line of the block
                location.line = blocks[b].beginLine + static_cast<int>(k);
                location.block = blocks[b].name;
                location.column = ColumnOfFileLine(b, static_cast<std::size_t>(k - 1), column);
                return location;
            }
            before += count;
        }
        return location;
    }

private:
    // Mesa's column counts through text in which every white-space run
    // became one blank and every comment a blank: it is a column of the
    // file's line only when nothing up to it was collapsed.
    int ColumnOfFileLine(std::size_t block, std::size_t lineIndex, long long column) const
    {
        const std::string& text = blocks[block].text;
        const std::size_t start = lineStarts[block][lineIndex];
        const std::size_t length = text.find('\n', start) - start;
        if (column < 1 || column > static_cast<long long>(length) + 1) {
            return 0;
        }
        const std::size_t upTo =
            static_cast<std::size_t>(column) < length ? static_cast<std::size_t>(column) : length;
        for (std::size_t i = 0; i < upTo; i++) {
            const char c = text[start + i];
            const char next = i + 1 < length ? text[start + i + 1] : '\0';
            const bool otherWhiteSpace = c == '\t' || c == '\v' || c == '\f' || c == '\r';
            const bool twoBlanks = c == ' ' && next == ' ' && i + 1 < upTo;
            const bool comment = c == '/' && (next == '/' || next == '*');
            if (otherWhiteSpace || twoBlanks || comment) {
                return 0;
            }
        }
        return static_cast<int>(column);
    }

    const std::vector<JoinedBlock>& blocks;
    std::vector<std::vector<std::size_t>> lineStarts;
    long long totalLines = 0;
};

}  // namespace

bool ReadDriverLogLine(const std::string& line, DriverLogEntry& entry)
{
    entry = DriverLogEntry();
    if (line.empty()) {
        return false;
    }
    if (ReadMesaForm(line, entry)) {
        return true;
    }
    entry = DriverLogEntry();
    std::size_t pos = 0;
    Severity severity = Severity::error;
    if (ReadSeverityWord(line, pos, severity)) {
        entry.severity = severity;
        if (!ReadAngleForm(line, pos, entry)) {
            entry.message = line.substr(pos);
        }
        return true;
    }
    entry.message = line;
    return true;
}

FileLocation FileLocationOf(const std::vector<JoinedBlock>& blocks, long long joinedLine,
                            long long column)
{
    return JoinedText(blocks).Locate(joinedLine, column);
}

int ReportDriverLog(DriverLog log, const std::vector<JoinedBlock>& blocks,
                    const std::string& headline, Diagnostics& diagnostics)
{
    const int logIndex = static_cast<int>(diagnostics.logs.size());
    Diagnostic head;
    head.stage = log.stage;
    head.message = headline;
    head.stream = ConsoleStream::standardOutput;
    head.log = logIndex;
    const int headIndex = ReportRecord(diagnostics, head, headline + "\n");

    const JoinedText joined(blocks);
    // The log and the line feed printed after it, cut into whole lines.
    const std::string text = log.text + "\n";
    int lastRecord = headIndex;
    std::vector<ConsoleLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        DriverLogEntry entry;
        if (ReadDriverLogLine(line, entry)) {
            Diagnostic record;
            record.severity = entry.severity;
            record.stage = log.stage;
            if (entry.joinedLine >= 0) {
                const FileLocation location = joined.Locate(entry.joinedLine, entry.column);
                record.fileLine = location.line;
                record.fileColumn = location.column;
                record.block = location.block;
            }
            record.message = std::move(entry.message);
            record.stream = ConsoleStream::standardOutput;
            record.log = logIndex;
            lastRecord = static_cast<int>(diagnostics.records.size());
            diagnostics.records.push_back(std::move(record));
        }
        lines.push_back(ConsoleLine{ConsoleStream::standardOutput, line, lastRecord});
        start = end + 1;
    }
    // The whole log in one write: a log may hold many thousands of lines.
    PrintConsoleLines(diagnostics.console, std::move(lines));
    // A log with entries says what is wrong; its headline only says that.
    diagnostics.records[static_cast<std::size_t>(headIndex)].summary = lastRecord != headIndex;
    diagnostics.logs.push_back(std::move(log));
    return headIndex;
}

}  // namespace GlShaderMgr
