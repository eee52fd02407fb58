// The one table of the demo's parameters: every value a panel may show and
// change (the key toggles, the mesh resolution, the animation, the view,
// the global ambient colour, the four lights and the four materials), with
// its kind, range, step and start value.
//
// The values themselves stay where the demo keeps them (the application
// state, the lighting records, the lights' world places and the materials
// SetMaterials copies); the table only knows where each one lives. A set
// writes the value and marks what it touches; ApplyParameterChanges, at the
// start of the next frame, does the GL work of every marked thing once, so
// a slider dragged a thousand times a second uploads at most once a frame.
// Keys keep calling their own functions, which read the same values.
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
    const char* folder;  // "Shading", "Lights", "Materials" or "View"
    std::string label;   // what a panel shows, the key in brackets
    // A number less than one step outside the range is clamped to it
    // instead of refused.
    bool clampsNearRange;
    // The uniform-block member ("phGlobal.EnableSpecular",
    // "Lights[3].SpotCosCutoff") or material attribute ("floorMaterial@5")
    // the value reaches, "" for values no shader reads.
    std::string feeds;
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

// The GL work of every change marked since the last call: the global
// settings and each changed light uploaded once, the materials copied,
// the view and the meshes rebuilt, culling, polygon mode and the program
// applied. Called at the start of every frame; nothing when nothing changed.
void ApplyParameterChanges();
// True while a change waits for ApplyParameterChanges.
bool ParameterChangesPending();

// Writes the start values of the lighting records, the lights' world
// places and the materials' values, with no GL work and no marks: the part
// of the scene's set-up that takes its values from the table.
void PutSceneValuesToStart();

// The spotlight's cut-off is shown in degrees and stored as the record's
// cosine (single precision).
float CutoffCosineFromDegrees(double degrees);
double CutoffDegreesFromCosine(float cosine);
