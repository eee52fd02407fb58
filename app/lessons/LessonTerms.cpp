// Each lighting term drawn alone with both program pairs, read at one pixel.
#include "app/lessons/LessonTerms.h"

#include <cmath>
#include <cstddef>

#include "app/lessons/LessonPictures.h"
#include "app/params/Parameters.h"

namespace {

// Finds which lighting term makes two program pairs disagree at one pixel. MeasureDifferingTerm
// saves the four switches, turns on one term at a time, draws the scene with both pairs and keeps
// the largest channel gap, then puts the switches back. The parameter table is shared state, so
// the save must come before the first SwitchAlone and the restore after the last picture.
struct TermSwitch {
    const char* term;
    const char* parameter;
};

const TermSwitch kTermSwitches[] = {
    {"emissive", "shading.emissive"},
    {"ambient", "shading.ambient"},
    {"diffuse", "shading.diffuse"},
    {"specular", "shading.specular"},
};

bool SwitchIsOn(const char* parameter)
{
    const int index = FindParameter(parameter);
    // A parameter that is not found has a negative index and counts as off, without its value
    // being read.
    return index >= 0 && ParameterValueAt(index).v[0] != 0.0;
}

void SetSwitch(const char* parameter, bool on)
{
    std::string reason;
    SetParameter(parameter, ParamValue::Flag(on), reason);
}

// Only `alone` of the four switches on.
void SwitchAlone(const TermSwitch& alone)
{
    for (const TermSwitch& s : kTermSwitches) {
        // Addresses are compared, so `alone` must be an element of the table itself; a copy would
        // turn all four off.
        SetSwitch(s.parameter, &s == &alone);
    }
}

// The pixel's red, green and blue (0..255); false outside the picture.
bool PixelAt(const ScenePicture& picture, int x, int glY, int rgb[3])
{
    if (x < 0 || glY < 0 || x >= picture.width || glY >= picture.height) {
        return false;
    }
    // Four bytes a pixel, row after row: width 100, x 3, glY 2 starts at (200 + 3) * 4 = 812.
    const std::size_t at = (static_cast<std::size_t>(glY) * picture.width + x) * 4;
    for (int c = 0; c < 3; c++) {
        rgb[c] = picture.rgba[at + c];
    }
    return true;
}

}  // namespace

LessonTermDifference MeasureDifferingTerm(const LessonProgramPair& learner,
                                          const LessonProgramPair& reference, bool gouraud, int x,
                                          int glY)
{
    bool wasOn[4];
    for (int i = 0; i < 4; i++) {
        wasOn[i] = SwitchIsOn(kTermSwitches[i].parameter);
    }
    LessonTermDifference worst;
    // Starting at the tolerance means a gap must exceed it to count; on a tie the earlier term
    // stays.
    int worstGap = kLessonChannelTolerance;
    for (int i = 0; i < 4; i++) {
        if (!wasOn[i]) {
            continue;  // a term the lesson's scene leaves out is not what differs
        }
        SwitchAlone(kTermSwitches[i]);
        int theirs[3];
        int model[3];
        if (!PixelAt(DrawScenePicture(learner, gouraud), x, glY, theirs) ||
            !PixelAt(DrawScenePicture(reference, gouraud), x, glY, model)) {
            continue;
        }
        for (int c = 0; c < 3; c++) {
            const int gap = std::abs(theirs[c] - model[c]);
            if (gap > worstGap) {
                worstGap = gap;
                worst.found = true;
                worst.term = kTermSwitches[i].term;
                worst.yours = theirs[c] / 255.0;
                worst.model = model[c] / 255.0;
            }
        }
    }
    for (int i = 0; i < 4; i++) {
        SetSwitch(kTermSwitches[i].parameter, wasOn[i]);
    }
    return worst;
}
