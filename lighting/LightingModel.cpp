// The lighting model term by term; the comments of data/Vantrel.glsl's
// calcPhongLighting say why each step is as it is.
#include "lighting/LightingModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Closer than this to a jump, the float result may differ from this one.
constexpr double kJumpMargin = 1e-4;

Vec3d Add(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(a.x + b.x, a.y + b.y, a.z + b.z);
}
Vec3d Sub(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
Vec3d Scaled(double s, const Vec3d& a)
{
    return Vec3d(s * a.x, s * a.y, s * a.z);
}
Vec3d Times(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(a.x * b.x, a.y * b.y, a.z * b.z);
}
double Dot(const Vec3d& a, const Vec3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const Vec3d& a)
{
    return std::sqrt(Dot(a, a));
}
// Dividing by a zero length would give NaN, and so would an infinite one when a component is
// itself infinite. Both cases, and a NaN length, which fails the comparison, return the zero
// vector, so later dot products with it are 0. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
Vec3d SafeNormalized(const Vec3d& a)
{
    const double len = Length(a);
    return len > 0.0 && std::isfinite(len) ? Scaled(1.0 / len, a) : Vec3d(0.0, 0.0, 0.0);
}
double PowOfCosine(double base, double exponent)
{
    // Rounding can push the dot product of two unit vectors slightly above 1; clamping keeps the
    // power within 0..1.
    base = std::clamp(base, 0.0, 1.0);
    exponent = std::max(exponent, 0.0);
    // Tested before the zero base, so an exponent of 0 (or a negative one, raised to 0 above)
    // gives 1 even for a base of 0.
    if (exponent == 0.0) {
        return 1.0;
    }
    return base == 0.0 ? 0.0 : std::pow(base, exponent);
}
double Clamped01(double c)
{
    return std::clamp(c, 0.0, 1.0);
}

// Distance attenuation and spot factor of `light` seen from `l`, the unit
// vector towards it at distance `d`.
void LightFactors(const PhLightData& light, const Vec3d& l, double d, LightTerms& terms,
                  bool& nearJump)
{
    // A directional light has no distance, so it keeps the default factor 1. With constants 1, 0,
    // 0.25 and d = 2 the factor is 1 / (1 + 1) = 0.5.
    if (light.IsAttenuated && !light.IsDirectional) {
        terms.attenuation = 1.0 / (light.ConstantAttenuation + light.LinearAttenuation * d +
                                   light.QuadraticAttenuation * d * d);
    }
    if (light.IsSpotLight && !light.IsDirectional) {
        // `l` points to the light and the spot direction away from it, hence the sign change.
        const double cosToAxis = Dot(Scaled(-1.0, l), SafeNormalized(light.SpotDirection));
        if (std::fabs(cosToAxis - light.SpotCosCutoff) < kJumpMargin) {
            nearJump = true;
        }
        // The cutoff is a cosine, so larger values lie nearer the axis and the rim itself counts
        // as inside. With cutoff 0.8 and exponent 2, a cosine of 0.9 gives 0.81 and 0.7 gives 0.
        terms.spot = cosToAxis >= light.SpotCosCutoff
                         ? PowOfCosine(std::max(cosToAxis, 0.0), light.SpotExponent)
                         : 0.0;
    }
}

// The specular contribution of `light`; sets the base and Fresnel colour.
void SpecularTerm(const PhGlobalData& global, const PhLightData& light,
                  const PhMaterialData& material, const Vec3d& n, const Vec3d& v, LightTerms& terms)
{
    const Vec3d& l = terms.toLight;
    // Computed in both modes, because the Fresnel factor below needs it too.
    const Vec3d h = SafeNormalized(Add(l, v));
    if (global.UseHalfwayVector) {
        terms.specularBase = std::max(Dot(n, h), 0.0);
    } else {
        // Mirrors l about n, using the nDotL the caller has already stored: n = (0, 0, 1) and l =
        // (0.6, 0, 0.8) give r = (-0.6, 0, 0.8).
        const Vec3d r = Sub(Scaled(2.0 * terms.nDotL, n), l);
        terms.specularBase = std::max(Dot(r, v), 0.0);
    }
    if (material.UseFresnel) {
        // Facing light (l.h = 1) keeps the material's colour, grazing light tends to white. For
        // l.h = 0.5, m5 is 0.03125, so 0.2 becomes 0.225.
        const double m = 1.0 - std::max(Dot(l, h), 0.0);
        const double m5 = m * m * m * m * m;
        terms.fresnel = Add(material.SpecularColor,
                            Scaled(m5, Sub(Vec3d(1.0, 1.0, 1.0), material.SpecularColor)));
    }
    terms.specular = Scaled(PowOfCosine(terms.specularBase, material.SpecularExponent),
                            Times(terms.fresnel, light.SpecularColor));
}

LightTerms TermsOfLight(const PhGlobalData& global, const PhLightData& light,
                        const PhMaterialData& material, const Vec3d& p, const Vec3d& n,
                        const Vec3d& v, bool& nearJump)
{
    LightTerms terms;
    // For a directional light, Position is itself the direction to the light, and `p` plays no
    // part.
    const Vec3d toLight = light.IsDirectional ? light.Position : Sub(light.Position, p);
    terms.toLight = SafeNormalized(toLight);
    LightFactors(light, terms.toLight, Length(toLight), terms, nearJump);
    terms.fresnel = material.SpecularColor;
    terms.nDotL = Dot(n, terms.toLight);
    if (global.EnableAmbient) {
        terms.ambient = Times(material.AmbientColor, light.AmbientColor);
    }
    if (global.EnableDiffuse) {
        terms.diffuse =
            Scaled(std::max(terms.nDotL, 0.0), Times(material.DiffuseColor, light.DiffuseColor));
    }
    if (global.EnableSpecular) {
        // Only the specular term jumps here: it can be well above 0 as soon as nDotL is positive,
        // while diffuse fades to 0 continuously. A zero normal also sets the flag.
        if (std::fabs(terms.nDotL) < kJumpMargin) {
            nearJump = true;
        }
        if (terms.nDotL > 0.0) {
            SpecularTerm(global, light, material, n, v, terms);
        }
    }
    // Ambient is scaled too, so outside its cone a spot light adds nothing at all.
    terms.sum = Scaled(terms.attenuation * terms.spot,
                       Add(Add(terms.ambient, terms.diffuse), terms.specular));
    return terms;
}

}  // namespace

LightingTerms EvaluateLightingModel(const PhGlobalData& global, const PhLightData* lights,
                                    const PhMaterialData& material, const Vec3d& p, const Vec3d& n)
{
    LightingTerms result;
    result.normal = SafeNormalized(n);
    result.degenerateNormal = result.normal.NormSq() == 0.0;
    // The eye is the origin of eye space, so -p points to it.
    result.viewer = global.LocalViewer ? SafeNormalized(Scaled(-1.0, p)) : Vec3d(0.0, 0.0, 1.0);
    if (global.EnableEmissive) {
        result.emissive = material.EmissiveColor;
    }
    if (global.EnableAmbient) {
        result.globalAmbient = Times(material.AmbientColor, global.GlobalAmbientColor);
    }
    Vec3d color = Add(result.emissive, result.globalAmbient);
    // The cap bounds both the reads of `lights` and the writes to `result.lights`.
    const int numLights = std::min(global.NumLights, phMaxNumLights);
    for (int i = 0; i < numLights; i++) {
        if (!lights[i].IsEnabled) {
            continue;
        }
        // Entries are packed: with lights 0 and 2 enabled, entry 1 describes light 2.
        LightTerms& terms = result.lights[result.numLights++];
        terms = TermsOfLight(global, lights[i], material, p, result.normal, result.viewer,
                             result.nearJump);
        // Set after the assignment above, which overwrites the whole entry.
        terms.light = i;
        color = Add(color, terms.sum);
    }
    result.sum = color;
    result.clamped = Vec3d(Clamped01(color.x), Clamped01(color.y), Clamped01(color.z));
    return result;
}
