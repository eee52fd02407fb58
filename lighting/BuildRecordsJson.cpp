// Writing a build's records as JSON, and the escaping that keeps any bytes
// of a shader file or driver log parseable.
#include "lighting/BuildRecordsJson.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the
// byte there starts none (overlong forms, surrogates and values past
// U+10FFFF are not valid).
std::size_t Utf8SequenceLength(const std::string& bytes, std::size_t at)
{
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // `low` and `high` bound the second byte only, where the lead byte can narrow the range; later
    // bytes are held to 0x80..0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads 0x80..0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms,
    // so both groups fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong zero, so E0 needs a second byte from A0. ED A0 80 would be
        // the surrogate U+D800, so ED stops at 9F.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 followed by less than 90 would be overlong, and F4 90 80 80 would be U+110000, one
        // past the last code point.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Catches a sequence cut off by the end of the text, and must precede the reads of the
    // following bytes.
    if (at + length > bytes.size()) {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; i++) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void AppendEscapedByte(std::string& out, unsigned char c)
{
    const char* const hex = "0123456789ABCDEF";
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 0x0F];
}

// The key is copied without escaping, so it must hold no quote, backslash or control byte; the
// callers pass plain literals.
void AppendKey(std::string& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

// Turns "" into null, which is how a record of LightingProgram::none gets a null program.
void AppendNullableString(std::string& out, const std::string& text)
{
    if (text.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, text);
    }
}

// The caller decides presence because the fields differ: a line or column of 0 is absent, while a
// log of 0 is the first log.
void AppendNullableNumber(std::string& out, long long number, bool present)
{
    out += present ? std::to_string(number) : std::string("null");
}

const char* SeverityWord(GlShaderMgr::Severity severity)
{
    return severity == GlShaderMgr::Severity::warning ? "warning" : "error";
}

const char* StageWord(GlShaderMgr::BuildStage stage)
{
    switch (stage) {
        case GlShaderMgr::BuildStage::load:
            return "load";
        case GlShaderMgr::BuildStage::compile:
            return "compile";
        case GlShaderMgr::BuildStage::link:
            return "link";
        case GlShaderMgr::BuildStage::layout:
            return "layout";
    }
    // Reached only by a value outside the enumerators; it keeps the output a valid word.
    return "load";
}

// The file lines the editor marks for a record: its line; for a compile or
// link record without one, the begin lines of the blocks of that compile
// or link, unless another record of the same log names a line (a log's
// headline and summary lines need no marks of their own then).
std::vector<int> MarksOf(const LightingBuildRecords& build, const BuildRecord& record,
                         const std::vector<bool>& logHasLine)
{
    const GlShaderMgr::Diagnostic& d = record.diagnostic;
    if (d.fileLine > 0) {
        return {d.fileLine};
    }
    std::vector<int> marks;
    // The negative test has to come before the lookup: cast to size_t, -1 would index far past the
    // end of the vector.
    if (record.program == LightingProgram::none || d.log < 0 ||
        logHasLine[static_cast<std::size_t>(d.log)]) {
        return marks;
    }
    for (int line : build.logs[static_cast<std::size_t>(d.log)].log.beginLines) {
        if (line > 0 && std::find(marks.begin(), marks.end(), line) == marks.end()) {
            marks.push_back(line);
        }
    }
    return marks;
}

void AppendRecord(std::string& out, const LightingBuildRecords& build, const BuildRecord& record,
                  const std::vector<bool>& logHasLine)
{
    const GlShaderMgr::Diagnostic& d = record.diagnostic;
    out += '{';
    AppendKey(out, "severity");
    AppendJsonString(out, SeverityWord(d.severity));
    out += ',';
    AppendKey(out, "stage");
    AppendJsonString(out, StageWord(d.stage));
    out += ',';
    AppendKey(out, "program");
    AppendNullableString(out, LightingProgramName(record.program));
    out += ',';
    AppendKey(out, "block");
    AppendNullableString(out, d.block);
    out += ',';
    AppendKey(out, "line");
    AppendNullableNumber(out, d.fileLine, d.fileLine > 0);
    out += ',';
    AppendKey(out, "column");
    AppendNullableNumber(out, d.fileColumn, d.fileColumn > 0);
    out += ',';
    AppendKey(out, "message");
    AppendJsonString(out, d.message);
    out += ',';
    AppendKey(out, "stream");
    AppendJsonString(out,
                     d.stream == GlShaderMgr::ConsoleStream::standardOutput ? "stdout" : "stderr");
    out += ',';
    AppendKey(out, "marks");
    out += '[';
    const std::vector<int> marks = MarksOf(build, record, logHasLine);
    for (std::size_t i = 0; i < marks.size(); i++) {
        out += (i > 0 ? "," : "") + std::to_string(marks[i]);
    }
    out += "],";
    AppendKey(out, "log");
    // This is a position in the "logs" array, which holds every log in the same order, so the
    // number needs no translation.
    AppendNullableNumber(out, d.log, d.log >= 0);
    out += '}';
}

void AppendLog(std::string& out, const BuildLog& log)
{
    out += '{';
    AppendKey(out, "stage");
    AppendJsonString(out, StageWord(log.log.stage));
    out += ',';
    AppendKey(out, "program");
    AppendNullableString(out, LightingProgramName(log.program));
    out += ',';
    AppendKey(out, "blocks");
    out += '[';
    for (std::size_t i = 0; i < log.log.blocks.size(); i++) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonString(out, log.log.blocks[i]);
    }
    out += "],";
    AppendKey(out, "text");
    AppendJsonString(out, log.log.text);
    out += '}';
}

void AppendProgramFlags(std::string& out, const char* key, bool gouraud, bool phong)
{
    AppendKey(out, key);
    out += "{\"gouraud\":";
    out += gouraud ? "true" : "false";
    out += ",\"phong\":";
    out += phong ? "true" : "false";
    out += '}';
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& bytes)
{
    out += '"';
    // The loop header does not advance `i`; each branch must step past exactly the bytes it
    // consumed, or the loop would repeat or skip input.
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            i++;
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscapedByte(out, c);
            i++;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            i++;
        } else if (const std::size_t length = Utf8SequenceLength(bytes, i)) {
            // A valid multi-byte sequence is copied unchanged, as JSON allows raw UTF-8 inside
            // strings.
            out.append(bytes, i, length);
            i += length;
        } else {
            // Only one byte is given up, so reading resumes at the very next one. The bytes E2 82
            // 41 give two replacement characters and then "A", losing no readable text after a
            // broken sequence.
            out += "\\uFFFD";
            i++;
        }
    }
    out += '"';
}

std::string BuildRecordsJson(const LightingBuildRecords& records, const std::string& fileName)
{
    // Filled in a full pass before any record is written, because a log's headline can come before
    // the record that names a line. Records beyond the written limit count here too.
    std::vector<bool> logHasLine(records.logs.size(), false);
    for (const BuildRecord& record : records.records) {
        const int log = record.diagnostic.log;
        // A log index outside the kept logs is passed over instead of writing beyond the vector.
        if (log >= 0 && static_cast<std::size_t>(log) < logHasLine.size() &&
            record.diagnostic.fileLine > 0) {
            logHasLine[static_cast<std::size_t>(log)] = true;
        }
    }
    // With 1200 records, 1000 are written and "omitted" becomes 200; with 1000 or fewer it is 0,
    // so the subtraction below cannot wrap.
    const std::size_t written =
        std::min(records.records.size(), static_cast<std::size_t>(kMaxJsonRecords));

    std::string out = "{";
    AppendKey(out, "build");
    out += std::to_string(records.build) + ",";
    AppendKey(out, "file");
    AppendJsonString(out, fileName);
    out += ',';
    AppendKey(out, "records");
    out += '[';
    for (std::size_t i = 0; i < written; i++) {
        if (i > 0) {
            out += ',';
        }
        AppendRecord(out, records, records.records[i], logHasLine);
    }
    out += "],";
    AppendKey(out, "logs");
    out += '[';
    // The limit on records does not apply to logs: dropping one would leave the log numbers in the
    // records pointing at nothing.
    for (std::size_t i = 0; i < records.logs.size(); i++) {
        if (i > 0) {
            out += ',';
        }
        AppendLog(out, records.logs[i]);
    }
    out += "],";
    AppendKey(out, "omitted");
    out += std::to_string(records.records.size() - written) + ",";
    AppendProgramFlags(out, "programs", records.gouraudDraws, records.phongDraws);
    out += ',';
    AppendProgramFlags(out, "rebuilt", records.gouraudRebuilt, records.phongRebuilt);
    out += '}';
    return out;
}
