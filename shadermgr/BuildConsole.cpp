// The one printer of build records, and the line list the page reads to
// tell which console line belongs to which record.
#include "shadermgr/BuildConsole.h"

#include <cstdio>
#include <iterator>

#include "shadermgr/ConsolePlatform.h"

namespace GlShaderMgr {

namespace {

FILE* FileOf(ConsoleStream stream)
{
    return stream == ConsoleStream::standardOutput ? stdout : stderr;
}

FILE* OtherFileOf(ConsoleStream stream)
{
    return stream == ConsoleStream::standardOutput ? stderr : stdout;
}

// Empty text gives no lines, and a last line without a line feed is still kept. "a\n\nb\n" gives
// "a", "" and "b", so blank lines survive.
std::vector<ConsoleLine> LinesOf(int record, ConsoleStream stream, const std::string& text)
{
    std::vector<ConsoleLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // With no line feed left, the rest of the text is the line, and the step past `end`
            // then stops the loop.
            end = text.size();
        }
        lines.push_back(ConsoleLine{stream, text.substr(start, end - start), record});
        start = end + 1;
    }
    return lines;
}

void Write(ConsoleStream stream, const std::string& bytes)
{
    // The other stream's pending bytes are not record lines.
    fflush(OtherFileOf(stream));
    MarkRecordLines(true);
    fwrite(bytes.data(), 1, bytes.size(), FileOf(stream));
    // This flush has to come before the mark is cleared: bytes still buffered would otherwise
    // reach the page's console after it was told that record lines had ended.
    fflush(FileOf(stream));
    MarkRecordLines(false);
}

}  // namespace

void PrintConsoleLines(std::vector<ConsoleLine>& console, std::vector<ConsoleLine> lines)
{
    std::string run;
    for (std::size_t i = 0; i < lines.size(); i++) {
        run += lines[i].text;
        run += '\n';
        // A run closes at the last line or where the next line changes stream: output, output,
        // error makes two writes.
        if (i + 1 == lines.size() || lines[i + 1].stream != lines[i].stream) {
            Write(lines[i].stream, run);
            run.clear();
        }
    }
    // The texts are moved out only now, since the loop above still reads them.
    console.insert(console.end(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
}

void PrintRecordLines(std::vector<ConsoleLine>& console, int record, ConsoleStream stream,
                      const std::string& text)
{
    PrintConsoleLines(console, LinesOf(record, stream, text));
}

int ReportRecord(Diagnostics& diagnostics, const Diagnostic& record, const std::string& text)
{
    // Taken before the push, the size is the new record's index, 0 for the first.
    const int index = static_cast<int>(diagnostics.records.size());
    diagnostics.records.push_back(record);
    PrintRecordLines(diagnostics.console, index, record.stream, text);
    return index;
}

}  // namespace GlShaderMgr
