// The presets, defined here beside the table and nowhere else: the page
// reads them through ParametersWeb.cpp, the desktop panel through this
// file's functions.
#include "app/params/Presets.h"

namespace {

using Values = std::vector<std::pair<std::string, ParamValue>>;

// Every preset but Start sets the same entries (the polygons, the program,
// the mesh, the four terms and the four lights), so each gives the same
// picture whatever preset or key came before it; the view, the animation
// and the colours stay as they are.
Values LitWith(bool emissive, bool ambient, bool diffuse, bool specular, bool pointLights)
{
    // The smooth, lit picture a learner wants first: filled, per-fragment
    // shading, and a mesh fine enough for the wavy surface to look wavy.
    Values values = {
        {"shading.fill", ParamValue::Flag(true)},
        {"shading.gouraud", ParamValue::Flag(false)},
        {"shading.meshResolution", ParamValue::Scalar(40)},
        {"shading.emissive", ParamValue::Flag(emissive)},
        {"shading.ambient", ParamValue::Flag(ambient)},
        {"shading.diffuse", ParamValue::Flag(diffuse)},
        {"shading.specular", ParamValue::Flag(specular)},
    };
    for (int k = 0; k < 3; k++) {
        values.push_back(
            {"lights[" + std::to_string(k) + "].enabled", ParamValue::Flag(pointLights)});
    }
    values.push_back({"lights[3].enabled", ParamValue::Flag(true)});
    return values;
}

std::vector<Preset> BuildPresets()
{
    return {
        {"Start", true, {}},
        {"Lit", false, LitWith(true, true, true, true, true)},
        {"Diffuse only", false, LitWith(false, false, true, false, true)},
        {"Specular only", false, LitWith(false, false, false, true, true)},
        {"Spotlight alone", false, LitWith(true, true, true, true, false)},
    };
}

const std::vector<Preset>& Presets()
{
    static const std::vector<Preset> presets = BuildPresets();
    return presets;
}

}  // namespace

int NumPresets()
{
    return static_cast<int>(Presets().size());
}

const Preset& PresetAt(int index)
{
    return Presets()[static_cast<std::size_t>(index)];
}

int FindPreset(const std::string& name)
{
    for (int i = 0; i < NumPresets(); i++) {
        if (PresetAt(i).name == name) {
            return i;
        }
    }
    return -1;
}

bool ApplyPreset(const Preset& preset, std::vector<std::string>& refused)
{
    refused.clear();
    if (preset.fromStart) {
        ResetParameters();
    }
    for (const auto& [name, value] : preset.values) {
        std::string reason;
        if (!SetParameter(name, value, reason)) {
            refused.push_back(reason);  // the table's reasons name the entry
        }
    }
    return refused.empty();
}

bool ApplyPresetNamed(const std::string& name, std::vector<std::string>& refused)
{
    const int index = FindPreset(name);
    if (index < 0) {
        refused.assign(1, "there is no preset " + name);
        return false;
    }
    return ApplyPreset(PresetAt(index), refused);
}
