// Writes a ProbeResult with nlohmann-json, without exceptions (the web
// build has none): invalid UTF-8 is replaced, not thrown.
#include "app/views/ProbeJson.h"

#include <cmath>

#include "app/AppState.h"
#include "json/JsonText.h"

namespace {

using json = Json;

// Model scalars and vector components come through here, so a NaN turns up as null in its own
// place: Triple of (1, NaN, 0) gives [1.0,null,0.0] and the other two values survive.
json Number(double value)
{
    return std::isfinite(value) ? json(value) : json(nullptr);
}

json Triple(const Vec3d& v)
{
    return json::array({Number(v.x), Number(v.y), Number(v.z)});
}

json MaterialJson(const PhMaterialData& m)
{
    // A braced list becomes a JSON object only while each entry is a pair that starts with a
    // string; an entry of another shape would turn the whole list into an array.
    return json{{"emissive", Triple(m.EmissiveColor)},
                {"ambient", Triple(m.AmbientColor)},
                {"diffuse", Triple(m.DiffuseColor)},
                {"specular", Triple(m.SpecularColor)},
                {"specularExponent", Number(m.SpecularExponent)},
                {"fresnel", m.UseFresnel}};
}

json LightJson(const LightTerms& t)
{
    return json{{"light", t.light},
                {"toLight", Triple(t.toLight)},
                {"nDotL", Number(t.nDotL)},
                {"attenuation", Number(t.attenuation)},
                {"spot", Number(t.spot)},
                {"specularBase", Number(t.specularBase)},
                {"fresnel", Triple(t.fresnel)},
                {"ambient", Triple(t.ambient)},
                {"diffuse", Triple(t.diffuse)},
                {"specular", Triple(t.specular)},
                {"sum", Triple(t.sum)}};
}

json TermsJson(const LightingTerms& t)
{
    // Starting from an explicit array makes a scene with no lights give [] instead of null.
    json lightTerms = json::array();
    // Only the first numLights entries are written; whatever lies beyond them in the array is left
    // out.
    for (int i = 0; i < t.numLights; i++) {
        lightTerms.push_back(LightJson(t.lights[i]));
    }
    return json{{"viewer", Triple(t.viewer)},
                {"emissive", Triple(t.emissive)},
                {"globalAmbient", Triple(t.globalAmbient)},
                {"lights", lightTerms},
                {"sum", Triple(t.sum)},
                {"clamped", Triple(t.clamped)}};
}

// How the terms were taken: the settings a learner toggles.
json SettingsJson()
{
    // These are read from globalSettings at the moment of writing, not from the ProbeResult, so
    // the text describes the terms correctly only if it is made before a setting changes.
    return json{{"specularForm", globalSettings.UseHalfwayVector ? "N.H" : "R.V"},
                {"viewer", globalSettings.LocalViewer ? "local" : "infinite"},
                {"emissive", globalSettings.EnableEmissive},
                {"ambient", globalSettings.EnableAmbient},
                {"diffuse", globalSettings.EnableDiffuse},
                {"specular", globalSettings.EnableSpecular}};
}

json SurfaceJson(const ProbeResult& r)
{
    // "model" repeats terms.clamped, so a reader can set it beside "drawn" without going into the
    // terms.
    json surface{{"object", ProbeObjectName(r)},         {"eyePosition", Triple(r.eyePosition)},
                 {"normal", Triple(r.normal)},           {"degenerateNormal", r.degenerateNormal},
                 {"material", MaterialJson(r.material)}, {"settings", SettingsJson()},
                 {"terms", TermsJson(r.terms)},          {"model", Triple(r.terms.clamped)}};
    if (r.object == ProbeObject::kLightMarker) {
        surface["marker"] = r.marker;
        surface["emissive"] = Triple(r.material.EmissiveColor);
    }
    return surface;
}

}  // namespace

std::string ProbeJsonText(const ProbeResult& r)
{
    json out{{"pixel", json::array({r.x, r.y})},
             {"drawingBuffer", json::array({r.width, r.height})}};
    // Without an answer the text ends after pixel, buffer size and error, so no colour or
    // difference is given that was not measured.
    if (!r.answered) {
        out["error"] = r.problem;
        return JsonText(out);
    }
    out["program"] = r.gouraud ? "Gouraud" : "Phong";
    if (r.object == ProbeObject::kNone) {
        // An explicit null keeps the "surface" key in every answered result, so a reader can test
        // its value for the background.
        out["surface"] = nullptr;
        out["message"] = "no surface at this pixel";
        out["clearColor"] = Triple(r.clearColor);
    } else {
        out["surface"] = SurfaceJson(r);
        if (r.gouraud) {
            out["note"] =
                "The Gouraud program lit the vertices and interpolated their colours across "
                "each triangle: a difference from the model is the lesson, not a fault.";
        }
    }
    out["drawn"] = Triple(r.drawn);
    out["difference255"] = Triple(r.difference);
    if (r.differenceView) {
        // The cast keeps the fraction: 25 of 100 pixels gives 0.25, where integer division would
        // give 0. With nothing compared the share is 0.0, avoiding 0/0.
        const double share = r.comparedPixels > 0 ? static_cast<double>(r.differingPixels) /
                                                        static_cast<double>(r.comparedPixels)
                                                  : 0.0;
        out["differenceView"] = json{{"pixels", r.differingPixels},
                                     {"share", share},
                                     {"total", r.comparedPixels},
                                     {"reference", r.reference}};
    }
    return JsonText(out);
}
