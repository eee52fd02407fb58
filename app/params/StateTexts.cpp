// The state texts, made from the parameter table's values and the latest
// build's records.
#include "app/params/StateTexts.h"

#include <GLFW/glfw3.h>

#include "app/params/Parameters.h"
#include "lighting/BuildRecords.h"

namespace {

// An unknown name reads as off, because the lookup's result is tested before the value.
bool IsOn(const char* name)
{
    ParamValue value;
    return GetParameter(name, value) && value.IsOn();
}

// Drops any fraction, and gives 0 for an unknown name.
int Whole(const char* name)
{
    ParamValue value;
    return GetParameter(name, value) ? static_cast<int>(value.v[0]) : 0;
}

std::string OnOff(const std::string& what, const char* name)
{
    return what + (IsOn(name) ? " on" : " off");
}

std::string ProgramText()
{
    return IsOn("shading.gouraud") ? "Gouraud" : "Phong";
}

std::string PolygonsText()
{
    return IsOn("shading.fill") ? "filled" : "outlines";
}

std::string MeshText()
{
    return "mesh " + std::to_string(Whole("shading.meshResolution"));
}

std::string LightKeyText(int k)
{
    const std::string name = "lights[" + std::to_string(k) + "].enabled";
    return OnOff(k == 3 ? "spotlight" : "light " + std::to_string(k + 1), name.c_str());
}

std::string Problems(int count)
{
    return std::to_string(count) + (count == 1 ? " problem" : " problems");
}

}  // namespace

// Reads the values as they stand now, so call it after the key has taken effect; called earlier,
// it would report the old state.
std::string KeyChangeText(int key, bool shift)
{
    switch (key) {
        case GLFW_KEY_1:
        case GLFW_KEY_2:
        case GLFW_KEY_3:
        case GLFW_KEY_4:
            // GLFW numbers the digit keys consecutively, so the difference is the light's index:
            // key 3 gives 2, worded "light 3".
            return LightKeyText(key - GLFW_KEY_1);
        case GLFW_KEY_A:
            return OnOff("ambient", "shading.ambient");
        case GLFW_KEY_C:
            return OnOff("culling", "shading.culling");
        case GLFW_KEY_D:
            return OnOff("diffuse", "shading.diffuse");
        case GLFW_KEY_E:
            return OnOff("emissive", "shading.emissive");
        case GLFW_KEY_F:
            return OnOff("Schlick-Fresnel", "shading.fresnel");
        case GLFW_KEY_H:
            return OnOff("halfway vector", "shading.halfway");
        case GLFW_KEY_M:
            return MeshText();
        case GLFW_KEY_P:
            return ProgramText();
        case GLFW_KEY_R:
            return OnOff("animation", "view.animation");
        case GLFW_KEY_S:
            return OnOff("specular", "shading.specular");
        case GLFW_KEY_V:
            return OnOff("local viewer", "shading.localViewer");
        case GLFW_KEY_W:
            return PolygonsText();
        case GLFW_KEY_X:
            // No value is read here: the wording follows from shift alone.
            return shift ? "animation faster" : "animation slower";
        default:
            return "";
    }
}

std::string StatusText()
{
    std::string text = ProgramText() + ", " + PolygonsText() + ", " + MeshText();
    const struct {
        const char* word;
        const char* name;
    } terms[] = {
        {"emissive", "shading.emissive"},
        {"ambient", "shading.ambient"},
        {"diffuse", "shading.diffuse"},
        {"specular", "shading.specular"},
    };
    // Only terms that are off are named, so with just specular off the text ends in ", specular
    // off", and with all four on it stops after the mesh.
    for (const auto& term : terms) {
        if (!IsOn(term.name)) {
            text += std::string(", ") + term.word + " off";
        }
    }
    return text;
}

std::string BuildNoteText()
{
    const LightingBuildRecords& build = LatestBuildRecords();
    if (build.build == 0) {
        return "";  // nothing built yet
    }
    // Warnings count as problems too: one error and two warnings, none of them summaries, give "3
    // problems".
    int problems = 0;
    bool errors = false;
    for (const BuildRecord& record : build.records) {
        // Summary lines head or follow other records: no problem of their own.
        if (!record.diagnostic.summary) {
            problems++;
        }
        // A summary line of error severity still sets this flag, though it adds nothing to the
        // count.
        errors = errors || record.diagnostic.severity == GlShaderMgr::Severity::error;
    }
    // Tested before the errors, since with neither program drawing there is no last working
    // picture to speak of.
    if (!build.gouraudDraws && !build.phongDraws) {
        return "no working program: " + Problems(problems);
    }
    // Warnings alone give no note while a program still draws.
    return errors ? "showing the last working programs: " + Problems(problems) : "";
}
