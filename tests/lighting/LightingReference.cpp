// C++ reference of the lighting model: same terms, same order, same guards
// for pow and zero vectors as the shader file.
#include "tests/lighting/LightingReference.h"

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
// A zero vector comes back as zero instead of dividing by zero. A point exactly at a light's
// position thus gets l = 0 and n.l = 0, so no diffuse or specular.
Vec3d SafeNormalized(const Vec3d& a)
{
    const double len = Length(a);
    return len > 0.0 ? Scaled(1.0 / len, a) : Vec3d(0.0, 0.0, 0.0);
}
double PowOfCosine(double base, double exponent)
{
    // Rounding can push the cosine of two unit vectors slightly past 1, which a large exponent
    // would amplify.
    base = std::clamp(base, 0.0, 1.0);
    exponent = std::max(exponent, 0.0);
    // Tested before the base, so 0^0 gives 1; a negative exponent has already become 0 and ends
    // here too.
    if (exponent == 0.0) {
        return 1.0;
    }
    return base == 0.0 ? 0.0 : std::pow(base, exponent);
}

}  // namespace

ReferenceColor ReferenceLighting(const PhGlobalData& global, const PhLightData* lights,
                                 const PhMaterialData& material, const Vec3d& p, const Vec3d& n)
{
    ReferenceColor result;
    // The eye sits at the origin of eye space, so -p points to the viewer; otherwise one fixed +z
    // direction serves all points.
    const Vec3d v = global.LocalViewer ? SafeNormalized(Scaled(-1.0, p)) : Vec3d(0.0, 0.0, 1.0);
    Vec3d color = global.EnableEmissive ? material.EmissiveColor : Vec3d(0.0, 0.0, 0.0);
    if (global.EnableAmbient) {
        color = Add(color, Times(material.AmbientColor, global.GlobalAmbientColor));
    }
    // The cap keeps the loop inside the light array. Disabled lights still use up an index within
    // this count.
    const int numLights = std::min(global.NumLights, phMaxNumLights);
    for (int i = 0; i < numLights; i++) {
        const PhLightData& light = lights[i];
        if (!light.IsEnabled) {
            continue;
        }
        // Kept unnormalized because attenuation needs its length; a directional light's Position
        // already points towards the light.
        const Vec3d toLight = light.IsDirectional ? light.Position : Sub(light.Position, p);
        const Vec3d l = SafeNormalized(toLight);

        double attenuation = 1.0;
        if (light.IsAttenuated && !light.IsDirectional) {
            const double d = Length(toLight);
            // With factors 0.5, 0.4 and 0.3 at d = 2 the divisor is 0.5 + 0.8 + 1.2 = 2.5, giving
            // 0.4.
            attenuation = 1.0 / (light.ConstantAttenuation + light.LinearAttenuation * d +
                                 light.QuadraticAttenuation * d * d);
        }
        double spot = 1.0;
        if (light.IsSpotLight && !light.IsDirectional) {
            // Negating l makes it run from light to point, the same sense as SpotDirection. The
            // cutoff is a cosine, so a larger value means a narrower cone.
            const double cosToAxis = Dot(Scaled(-1.0, l), SafeNormalized(light.SpotDirection));
            if (std::fabs(cosToAxis - light.SpotCosCutoff) < kJumpMargin) {
                result.nearJump = true;
            }
            spot = cosToAxis >= light.SpotCosCutoff
                       ? PowOfCosine(std::max(cosToAxis, 0.0), light.SpotExponent)
                       : 0.0;
        }

        Vec3d lightColor(0.0, 0.0, 0.0);
        if (global.EnableAmbient) {
            lightColor = Add(lightColor, Times(material.AmbientColor, light.AmbientColor));
        }
        const double nDotL = Dot(n, l);
        if (global.EnableDiffuse) {
            lightColor = Add(lightColor, Scaled(std::max(nDotL, 0.0),
                                                Times(material.DiffuseColor, light.DiffuseColor)));
        }
        if (global.EnableSpecular) {
            // Diffuse fades to 0 at this line, but the highlight can switch off abruptly, so only
            // specular needs the flag. One such light marks the whole result.
            if (std::fabs(nDotL) < kJumpMargin) {
                result.nearJump = true;
            }
            if (nDotL > 0.0) {
                const Vec3d h = SafeNormalized(Add(l, v));
                double base;
                if (global.UseHalfwayVector) {
                    base = std::max(Dot(n, h), 0.0);
                } else {
                    // Mirrors l about n: n = (0, 0, 1) and l = (0.6, 0, 0.8) give r = (-0.6, 0,
                    // 0.8).
                    const Vec3d r = Sub(Scaled(2.0 * nDotL, n), l);
                    base = std::max(Dot(r, v), 0.0);
                }
                Vec3d fresnel = material.SpecularColor;
                if (material.UseFresnel) {
                    // Schlick's approximation, using h even when the highlight comes from r.
                    // Specular 0.05 with l.h = 0.5 gives m5 = 0.03125 and about 0.08.
                    const double m = 1.0 - std::max(Dot(l, h), 0.0);
                    const double m5 = m * m * m * m * m;
                    fresnel = Add(material.SpecularColor,
                                  Scaled(m5, Sub(Vec3d(1.0, 1.0, 1.0), material.SpecularColor)));
                }
                lightColor = Add(lightColor, Scaled(PowOfCosine(base, material.SpecularExponent),
                                                    Times(fresnel, light.SpecularColor)));
            }
        }
        // The light's own ambient term is scaled as well, so outside a spot cone the light adds
        // nothing.
        color = Add(color, Scaled(attenuation * spot, lightColor));
    }
    result.color = color;
    return result;
}
