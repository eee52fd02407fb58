// Writing a build's records as JSON through nlohmann-json, whose dump rule
// (json/JsonText.h) keeps any bytes of a shader file or driver log
// parseable.
#include "lighting/BuildRecordsJson.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "json/JsonText.h"

namespace {

Json NullableString(const std::string& text)
{
    return text.empty() ? Json(nullptr) : Json(text);
}

Json NullableNumber(long long number, bool present)
{
    return present ? Json(number) : Json(nullptr);
}

const char* SeverityWord(GlShaderMgr::Severity severity)
{
    return severity == GlShaderMgr::Severity::warning ? "warning" : "error";
}

const char* StreamWord(GlShaderMgr::ConsoleStream stream)
{
    return stream == GlShaderMgr::ConsoleStream::standardOutput ? "stdout" : "stderr";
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

Json RecordJson(const LightingBuildRecords& build, const BuildRecord& record,
                const std::vector<bool>& logHasLine)
{
    const GlShaderMgr::Diagnostic& d = record.diagnostic;
    return Json{
        {"severity", SeverityWord(d.severity)},
        {"stage", StageWord(d.stage)},
        {"program", NullableString(LightingProgramName(record.program))},
        {"block", NullableString(d.block)},
        {"line", NullableNumber(d.fileLine, d.fileLine > 0)},
        {"column", NullableNumber(d.fileColumn, d.fileColumn > 0)},
        {"message", d.message},
        {"stream", StreamWord(d.stream)},
        {"marks", MarksOf(build, record, logHasLine)},
        {"log", NullableNumber(d.log, d.log >= 0)},
        {"summary", d.summary},
    };
}

Json LogJson(const BuildLog& log)
{
    return Json{
        {"stage", StageWord(log.log.stage)},
        {"program", NullableString(LightingProgramName(log.program))},
        {"blocks", log.log.blocks},
        {"text", log.log.text},
    };
}

Json ProgramFlags(bool gouraud, bool phong)
{
    return Json{{"gouraud", gouraud}, {"phong", phong}};
}

// The console lines the page pairs, in order, with the record lines it is
// handed: each line's stream and record (null for the reload line and for
// a record past those written).
Json ConsoleJson(const LightingBuildRecords& build, std::size_t writtenRecords)
{
    Json lines = Json::array();
    const std::size_t count =
        std::min(build.console.size(), static_cast<std::size_t>(kMaxJsonConsoleLines));
    for (std::size_t i = 0; i < count; i++) {
        const GlShaderMgr::ConsoleLine& line = build.console[i];
        const bool written =
            line.record >= 0 && static_cast<std::size_t>(line.record) < writtenRecords;
        lines.push_back(Json{{"stream", StreamWord(line.stream)},
                             {"record", written ? Json(line.record) : Json(nullptr)}});
    }
    return lines;
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& bytes)
{
    out += JsonText(Json(bytes));
}

std::string BuildRecordsJson(const LightingBuildRecords& records, const std::string& fileName)
{
    std::vector<bool> logHasLine(records.logs.size(), false);
    for (const BuildRecord& record : records.records) {
        const int log = record.diagnostic.log;
        if (log >= 0 && static_cast<std::size_t>(log) < logHasLine.size() &&
            record.diagnostic.fileLine > 0) {
            logHasLine[static_cast<std::size_t>(log)] = true;
        }
    }
    const std::size_t written =
        std::min(records.records.size(), static_cast<std::size_t>(kMaxJsonRecords));
    Json recordList = Json::array();
    for (std::size_t i = 0; i < written; i++) {
        recordList.push_back(RecordJson(records, records.records[i], logHasLine));
    }
    Json logList = Json::array();
    for (const BuildLog& log : records.logs) {
        logList.push_back(LogJson(log));
    }
    const Json build{
        {"build", records.build},
        {"file", fileName},
        {"records", std::move(recordList)},
        {"logs", std::move(logList)},
        {"omitted", records.records.size() - written},
        {"programs", ProgramFlags(records.gouraudDraws, records.phongDraws)},
        {"rebuilt", ProgramFlags(records.gouraudRebuilt, records.phongRebuilt)},
        {"console", ConsoleJson(records, written)},
        {"reload", NullableString(records.reloadLine)},
    };
    return JsonText(build);
}
