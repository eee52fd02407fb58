// The latest build's records, the adding of shadermgr's records to a
// build, and the file lines printed from them.
#include "lighting/BuildRecords.h"

#include <utility>

#include "shadermgr/BuildConsole.h"

namespace {

// Gathers the records of one build, numbers the result and holds it for later reading.
// AddBuildRecords can run several times on the same build, each call appending one batch and
// shifting its indexes to fit the joined lists. KeepLatestBuildRecords then moves the finished
// build into latestBuild, which PrintReloadLine reads and extends, so that call has to come last.
// The path for file lines must be set before records are added, since those lines are printed
// during the adding.
std::string fileLinePath;
int buildsSoFar = 0;
LightingBuildRecords latestBuild;

// Load and layout records are left out even when they carry a line, and so is a record without a
// program.
bool NamesFileLine(const BuildRecord& record)
{
    const GlShaderMgr::BuildStage stage = record.diagnostic.stage;
    return record.program != LightingProgram::none && record.diagnostic.fileLine > 0 &&
           (stage == GlShaderMgr::BuildStage::compile || stage == GlShaderMgr::BuildStage::link);
}

void PrintFileLine(LightingBuildRecords& records, int index)
{
    const BuildRecord& record = records.records[static_cast<std::size_t>(index)];
    const GlShaderMgr::Diagnostic& d = record.diagnostic;
    const std::string line =
        fileLinePath + ":" + std::to_string(d.fileLine) + ": " +
        (d.severity == GlShaderMgr::Severity::warning ? "warning: " : "error: ") + d.message +
        " [block " + d.block + ", " + LightingProgramName(record.program) + " program]\n";
    GlShaderMgr::PrintRecordLines(records.console, index,
                                  GlShaderMgr::ConsoleStream::standardOutput, line);
}

}  // namespace

const char* LightingProgramName(LightingProgram program)
{
    switch (program) {
        case LightingProgram::gouraud:
            return "Gouraud";
        case LightingProgram::phong:
            return "Phong";
        case LightingProgram::none:
            break;
    }
    return "";
}

void AddBuildRecords(GlShaderMgr::Diagnostics&& diagnostics, LightingProgram program,
                     LightingBuildRecords& records)
{
    // Both sizes are taken before anything is appended, because the batch counts its logs and
    // records from 0. With 3 logs already held, the batch's log 1 becomes 4; negative indexes mean
    // no link and stay unchanged.
    const int firstLog = static_cast<int>(records.logs.size());
    const int firstRecord = static_cast<int>(records.records.size());
    for (GlShaderMgr::ConsoleLine& line : diagnostics.console) {
        if (line.record >= 0) {
            line.record += firstRecord;
        }
        records.console.push_back(std::move(line));
    }
    for (GlShaderMgr::DriverLog& log : diagnostics.logs) {
        records.logs.push_back(BuildLog{std::move(log), program});
    }
    for (GlShaderMgr::Diagnostic& diagnostic : diagnostics.records) {
        if (diagnostic.log >= 0) {
            diagnostic.log += firstLog;
        }
        records.records.push_back(BuildRecord{std::move(diagnostic), program});
        // The record is pushed first because PrintFileLine looks it up by its index in the joined
        // list.
        if (!fileLinePath.empty() && NamesFileLine(records.records.back())) {
            PrintFileLine(records, static_cast<int>(records.records.size()) - 1);
        }
    }
}

void SetFileLinePath(const std::string& path)
{
    fileLinePath = path;
}

void KeepLatestBuildRecords(LightingBuildRecords&& records)
{
    records.build = ++buildsSoFar;
    latestBuild = std::move(records);
}

// The reference is to the stored build itself, so its contents change when the next build is kept.
const LightingBuildRecords& LatestBuildRecords()
{
    return latestBuild;
}

std::string ReloadLineOf(const LightingBuildRecords& records)
{
    const std::string start = "Vantrel.glsl reloaded: ";
    if (records.gouraudRebuilt && records.phongRebuilt) {
        return start + "Gouraud and Phong programs rebuilt.";
    }
    if (records.gouraudRebuilt) {
        return start + "Gouraud program rebuilt, Phong program kept.";
    }
    if (records.phongRebuilt) {
        return start + "Phong program rebuilt, Gouraud program kept.";
    }
    return start + "no program rebuilt, both kept.";
}

void PrintReloadLine()
{
    latestBuild.reloadLine = ReloadLineOf(latestBuild);
    GlShaderMgr::PrintRecordLines(latestBuild.console, -1,
                                  GlShaderMgr::ConsoleStream::standardOutput,
                                  latestBuild.reloadLine + "\n");
}
