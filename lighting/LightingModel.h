// The lighting model of data/Vantrel.glsl in C++ double precision, term by
// term: what the probe shows beside a drawn pixel and what the tests check
// rendered pixels against. It follows the shader file's calcPhongLighting
// step for step (same terms, same order, same guards for pow and for zero
// vectors), so a difference from a drawn pixel is float rounding, 8-bit
// output or per-vertex interpolation, never a second model.
#pragma once

#include "lighting/PhongRecords.h"
#include "math/LinearR4.h"

// What one enabled light adds at the point.
struct LightTerms {
    int light = 0;           // index into the lights passed in
    Vec3d toLight;           // l: unit vector from the point to the light
    double nDotL = 0.0;      // n.l (negative: the light is behind the surface)
    double attenuation = 1;  // 1 / (Kc + Kl d + Kq d^2), or 1 when not attenuated
    double spot = 1.0;       // cos^SpotExponent inside the cone, 0 outside, 1 for no spot
    // The specular base: r.v, or n.h with the halfway vector, clamped at 0;
    // 0 when the light is behind the surface or the term is off.
    double specularBase = 0.0;
    Vec3d fresnel;  // the specular colour after Schlick's factor (the material's without)
    // The light's three contributions before attenuation and spot.
    Vec3d ambient;
    Vec3d diffuse;
    Vec3d specular;
    Vec3d sum;  // attenuation * spot * (ambient + diffuse + specular)
};

struct LightingTerms {
    // The normal passed in had no direction (zero, or not finite): the
    // terms that need one are taken as 0 instead of NaN.
    bool degenerateNormal = false;
    Vec3d normal;  // the unit normal the terms used (zero when degenerate)
    Vec3d viewer;  // v: unit vector to the viewer, (0, 0, 1) for an infinite viewer
    Vec3d emissive;
    Vec3d globalAmbient;
    int numLights = 0;  // entries of `lights` in use: the enabled lights, in order
    LightTerms lights[phMaxNumLights];
    Vec3d sum;      // unclamped
    Vec3d clamped;  // sum clamped to 0..1: the colour the framebuffer would hold
    // True when the point lies so close to a place where the model jumps
    // (the rim of a spot cone, the shadow line n.l = 0) that float and
    // double arithmetic may fall on different sides of it.
    bool nearJump = false;
};

// The terms at eye-space point `p` with eye-space normal `n` (normalised
// here), for the lights 0 to min(global.NumLights, phMaxNumLights) - 1 of
// `lights`.
LightingTerms EvaluateLightingModel(const PhGlobalData& global, const PhLightData* lights,
                                    const PhMaterialData& material, const Vec3d& p, const Vec3d& n);
