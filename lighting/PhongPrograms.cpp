// BuildLightingPrograms: the start-up's build of both lighting programs
// from "Vantrel.glsl", the first run of the one program-set build
// (LightingProgramBuild.cpp); and the layout record's arithmetic.
#include "lighting/PhongPrograms.h"

#include <algorithm>
#include <utility>

#include "lighting/BuildRecords.h"
#include "lighting/LightingProgramBuild.h"
#include "shadermgr/GlShaderMgr.h"

PhongProgramsData PhongPrograms;

bool operator==(const UniformLayout& a, const UniformLayout& b)
{
    return a.globalBlockSize == b.globalBlockSize && a.lightArraySize == b.lightArraySize &&
           std::equal(a.globalOffsets, a.globalOffsets + phNumGlobalMembers, b.globalOffsets) &&
           std::equal(a.lightOffsets, a.lightOffsets + phNumLightMembers, b.lightOffsets);
}

bool operator!=(const UniformLayout& a, const UniformLayout& b)
{
    return !(a == b);
}

int LightArrayOffsetFor(int globalBlockSize, int alignment)
{
    // GL promises an alignment of at least 1; guard the division anyway.
    const int a = alignment > 0 ? alignment : 1;
    return ((globalBlockSize - 1) / a + 1) * a;
}

void BuildLightingPrograms()
{
    LightingBuildRecords records;
    GlShaderMgr::Diagnostics loaded;
    // A missing or faulty file shows up as the compile errors that follow.
    GlShaderMgr::LoadShaderSource("Vantrel.glsl", loaded);
    AddBuildRecords(std::move(loaded), LightingProgram::none, records);
    BuildLightingProgramSet(records);
    KeepLatestBuildRecords(std::move(records));
}
