// Presets: named sets of the parameter table's values, one click from the
// panels. "Start" is the table's reset; every other preset is a list of
// (name, value) pairs applied through the table's checked set, so a preset
// can reach nothing a panel could not.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/params/Parameters.h"

struct Preset {
    std::string name;  // "Start", "Lit", ... as the buttons show it
    // Start: every value back to its start first, then `values`.
    bool fromStart = false;
    std::vector<std::pair<std::string, ParamValue>> values;
};

int NumPresets();
const Preset& PresetAt(int index);
// -1 when no preset has that name.
int FindPreset(const std::string& name);

// Applies every value of `preset` the table takes; each refused one is
// left as it was and named in `refused` by the table's reason
// ("shading.meshResolution takes 3 to 80, not 99"). True when all
// were taken.
bool ApplyPreset(const Preset& preset, std::vector<std::string>& refused);
// By name; false with one refusal when there is no such preset.
bool ApplyPresetNamed(const std::string& name, std::vector<std::string>& refused);
