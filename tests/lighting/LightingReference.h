// The lighting model of data/Vantrel.glsl, written again in C++ double
// precision so that rendered pixels can be checked against it.
#pragma once

#include "math/LinearR4.h"
#include "lighting/PhongRecords.h"

struct ReferenceColor {
    Vec3d color;  // unclamped
    // True when the point lies so close to a place where the model jumps
    // (the rim of a spot cone, the shadow line n.l = 0) that float and
    // double arithmetic may fall on different sides of it.
    bool nearJump = false;
};

// The colour at eye-space point `p` with unit eye-space normal `n`.
ReferenceColor ReferenceLighting(const PhGlobalData& global, const PhLightData* lights,
                                 const PhMaterialData& material, const Vec3d& p, const Vec3d& n);
