// The presets, defined here beside the table and nowhere else: the page
// reads them through ParametersWeb.cpp, the desktop panel through this
// file's functions.
#include "app/params/Presets.h"

namespace {

using Values = std::vector<std::pair<std::string, ParamValue>>;

// The smooth, lit picture a learner wants first: filled, per-fragment
// shading, and a mesh fine enough for the wavy surface to look wavy.
Values LitValues()
{
    return {
        {"shading.fill", ParamValue::Flag(true)},
        {"shading.gouraud", ParamValue::Flag(false)},
        {"shading.meshResolution", ParamValue::Scalar(40)},
    };
}

// Lit, with only the named lighting terms on.
Values LitWithTerms(bool emissive, bool ambient, bool diffuse, bool specular)
{
    Values values = LitValues();
    values.push_back({"shading.emissive", ParamValue::Flag(emissive)});
    values.push_back({"shading.ambient", ParamValue::Flag(ambient)});
    values.push_back({"shading.diffuse", ParamValue::Flag(diffuse)});
    values.push_back({"shading.specular", ParamValue::Flag(specular)});
    return values;
}

Values SpotlightAloneValues()
{
    Values values = LitValues();
    for (int k = 0; k < 4; k++) {
        values.push_back({"lights[" + std::to_string(k) + "].enabled", ParamValue::Flag(k == 3)});
    }
    return values;
}

std::vector<Preset> BuildPresets()
{
    // Each but Start begins from the start values, so a preset gives the
    // same picture whatever was changed before it.
    return {
        {"Start", true, {}},
        {"Lit", true, LitValues()},
        {"Diffuse only", true, LitWithTerms(false, false, true, false)},
        {"Specular only", true, LitWithTerms(false, false, false, true)},
        {"Spotlight alone", true, SpotlightAloneValues()},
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
