// The lighting programs' module-level state and the layout record's
// arithmetic. The builds that fill the state (BuildLightingPrograms at
// start-up, a rebuild later) live in LightingRebuild.cpp, above the one
// program-set build that writes it (LightingProgramBuild.cpp).
#include "lighting/PhongPrograms.h"

#include <algorithm>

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
