// The one table of the demo's parameters: every value a panel may show and
// change (the key toggles, the mesh resolution, the animation, the view,
// the global ambient colour, the four lights, the four materials and the
// views), with
// its kind, range, step and start value.
//
// The values themselves stay where the demo keeps them (the application
// state, the lighting records, the materials, the lights' world places);
// the table only knows where each one lives, and its start values are the
// ones a freshly started demo holds. A set writes the value and marks the
// scene's effect it needs (app/SceneEffects.h); the next frame applies
// every marked effect once at its start, so a slider dragged a thousand
// times a second uploads at most once a frame. Keys call the same effects
// at once. The table is data and checks only: it does no GL work itself.
#pragma once

#include <string>

enum class ParamKind { Toggle, Integer, Number, Colour, Position, Direction, Angle };
// "toggle", "integer", "number", "colour", "position", "direction", "angle".
const char* ParamKindName(ParamKind kind);

// A value as the table's interface carries it: a flag, one number or three
// numbers. Angles are in degrees here, whatever the demo stores.
struct ParamValue {
    enum class Shape { Flag, Scalar, Triple };
    Shape shape = Shape::Scalar;
    double v[3] = {0.0, 0.0, 0.0};

    static ParamValue Flag(bool on);
    static ParamValue Scalar(double x);
    static ParamValue Triple(double x, double y, double z);
    bool IsOn() const { return v[0] != 0.0; }
};

struct ParamInfo {
    std::string name;  // "shading.specular", "lights[3].cutoff", ...
    ParamKind kind;
    double min;  // per component for colours, positions, directions
    double max;
    double step;
    ParamValue start;    // the demo's start value
    const char* folder;  // "Shading", "Lights", "Materials", "View" or "Views"
    std::string label;   // what a panel shows, the key in brackets
    // A number less than one step outside the range is clamped to it
    // instead of refused.
    bool clampsNearRange;
    // The uniform-block member ("phGlobal.EnableSpecular",
    // "Lights[3].SpotCosCutoff") or material attribute ("floorMaterial@5")
    // the value reaches, "" for values no shader reads.
    std::string feeds;
    // The sub-folder a panel shows the entry in, as a learner reads it
    // ("Light 1 (white)", "Spotlight", "Wavy surface"); "" for none.
    std::string group;
    // A toggle a panel shows checked while the value is false (the program
    // choice: "Phong (per fragment)" checked while gouraudSelected is not).
    bool inverted = false;
    // A slider even in ratio from displayMin (above 0) to displayMax; the
    // range itself stays min to max. Without it displayMin and displayMax
    // are min and max.
    bool logarithmic = false;
    double displayMin = 0.0;
    double displayMax = 0.0;
};

// Block members and material attributes no panel entry feeds, each with
// the reason: the scene fixes them (NumLights, IsSpotLight), or they follow
// from other entries (a light's eye-space position).
struct NotForPanel {
    std::string feeds;
    const char* reason;
};

int NumParameters();
const ParamInfo& ParameterAt(int index);
// -1 when no parameter has that name.
int FindParameter(const std::string& name);
int NumNotForPanel();
const NotForPanel& NotForPanelAt(int index);

// The current value, or false for an unknown name.
bool GetParameter(const std::string& name, ParamValue& value);
ParamValue ParameterValueAt(int index);
// Checks the value (unknown name, wrong kind, NaN, infinity, out of range,
// a non-integral integer, a zero direction) and writes it only when it
// passes; `reason` then is empty, otherwise it says why nothing changed.
// Prints nothing.
bool SetParameter(const std::string& name, const ParamValue& value, std::string& reason);
// Every value back to its start value, marked for the next frame.
void ResetParameters();
// The demo's reset: the table's reset and the scene's (ResetSceneToStart),
// so every value, the view matrix and the GL state the keys change are
// as a freshly started demo has them, at once.
void ResetDemoToStart();

// The spotlight's cut-off is shown in degrees and stored as the record's
// cosine (single precision).
float CutoffCosineFromDegrees(double degrees);
double CutoffDegreesFromCosine(float cosine);
