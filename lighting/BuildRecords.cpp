// The latest build's records, the adding of shadermgr's records to a
// build, and the file lines printed from them.
#include "lighting/BuildRecords.h"

#include <cstdio>
#include <utility>

namespace {

// Read as each record is added, so a path set later prints nothing for records already added.
std::string fileLinePath;
int buildsSoFar = 0;
LightingBuildRecords latestBuild;

// Load and layout records never qualify, even with a line, nor does a record of no program, whose
// name would print as an empty string.
bool NamesFileLine(const BuildRecord& record)
{
    const GlShaderMgr::BuildStage stage = record.diagnostic.stage;
    return record.program != LightingProgram::none && record.diagnostic.fileLine > 0 &&
           (stage == GlShaderMgr::BuildStage::compile || stage == GlShaderMgr::BuildStage::link);
}

void PrintFileLine(const BuildRecord& record)
{
    const GlShaderMgr::Diagnostic& d = record.diagnostic;
    const std::string line =
        fileLinePath + ":" + std::to_string(d.fileLine) + ": " +
        (d.severity == GlShaderMgr::Severity::warning ? "warning: " : "error: ") + d.message +
        " [block " + d.block + ", " + LightingProgramName(record.program) + " program]\n";
    // Flushing stderr first lets text already written there come out ahead of this line when both
    // streams share a console.
    fflush(stderr);
    fwrite(line.data(), 1, line.size(), stdout);
    fflush(stdout);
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
    // Taken before the loop below adds logs. Each batch counts its logs from 0, so with two logs
    // already kept, a record's log 1 becomes 3. A negative index means no log and stays as it is.
    const int firstLog = static_cast<int>(records.logs.size());
    for (GlShaderMgr::DriverLog& log : diagnostics.logs) {
        records.logs.push_back(BuildLog{std::move(log), program});
    }
    for (GlShaderMgr::Diagnostic& diagnostic : diagnostics.records) {
        if (diagnostic.log >= 0) {
            diagnostic.log += firstLog;
        }
        records.records.push_back(BuildRecord{std::move(diagnostic), program});
        // Reads the stored copy, since `diagnostic` has been moved from by now.
        if (!fileLinePath.empty() && NamesFileLine(records.records.back())) {
            PrintFileLine(records.records.back());
        }
    }
}

void SetFileLinePath(const std::string& path)
{
    fileLinePath = path;
}

void KeepLatestBuildRecords(LightingBuildRecords&& records)
{
    // Overwrites whatever number the caller left in `build`.
    records.build = ++buildsSoFar;
    latestBuild = std::move(records);
}

// The reference is to the one kept object, so the next KeepLatestBuildRecords changes what it
// shows.
const LightingBuildRecords& LatestBuildRecords()
{
    return latestBuild;
}
