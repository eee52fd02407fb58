// The parameter table: each entry knows where its value lives, how the
// interface's value maps to it (angles in degrees over radians or over the
// cut-off's cosine), what it feeds, and what a change of it touches. The
// table is built once, at first use, from the addresses of the demo's
// state; the start values are the scene's, written here and nowhere else.
#include "app/params/Parameters.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/GlErrors.h"
#include "app/pointer/PointerOrbit.h"
#include "app/ProgramState.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/ViewTurning.h"
#include "geometry/PolygonModePlatform.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;
// Light colours above 1 are legal in the lighting model; the panel's reach.
constexpr double kLightColourMax = 4.0;
constexpr double kWorldReach = 20.0;

// What a change of a value makes necessary before the next frame draws.
enum class Touch {
    Nothing,    // read as it is by the next frame
    Global,     // the global settings' upload
    Halfway,    // halfwayOn copied into the global settings, then their upload
    Light,      // the light's eye-space place and upload
    Materials,  // SetMaterials
    Fresnel,    // SetMaterials, for fresnelOn, which is not a material's value
    View,       // the view matrix, then every light's place
    Mesh,       // the floor and surface rebuilt, the meshes' resolution
    Culling,
    FillMode,
    Program,     // the model-view location of the selected program
    Projection,  // the projection of the last framebuffer size, to both programs
};

// How the stored value relates to the interface's.
enum class Unit { Same, Radians, Cosine };

struct Entry {
    ParamInfo info;
    // Exactly one is set, matching the kind: flag for toggles, integer,
    // real (double) or single (float) for integers, numbers and angles,
    // triple for colours, positions and directions.
    bool* flag = nullptr;
    int* integer = nullptr;
    double* real = nullptr;
    float* single = nullptr;
    Vec3d* triple = nullptr;
    Unit unit = Unit::Same;
    // Radians: the stored value's limits, which the degrees may miss by a
    // rounding.
    double storeMin = 0.0;
    double storeMax = 0.0;
    ParamValue storeStart;  // the start value as stored
    Touch touch = Touch::Nothing;
    int light = -1;  // for Touch::Light
    // The maximum is the minimum again (a whole turn of the animation).
    bool wrapsAtMax = false;
};

ParamValue FlagOf(bool on)
{
    return ParamValue::Flag(on);
}

class TableBuilder {
public:
    explicit TableBuilder(std::vector<Entry>& into) : entries(into) {}

    void Folder(const char* name) { folder = name; }

    Entry& Toggle(const std::string& name, const std::string& label, bool* store, bool start,
                  Touch touch, const std::string& feeds = "")
    {
        Entry& e = Add(name, label, ParamKind::Toggle, 0.0, 1.0, 1.0, false, feeds, touch);
        e.flag = store;
        e.storeStart = FlagOf(start);
        return e;
    }
    Entry& Integer(const std::string& name, const std::string& label, int* store, int min, int max,
                   int start, Touch touch)
    {
        Entry& e = Add(name, label, ParamKind::Integer, min, max, 1.0, false, "", touch);
        e.integer = store;
        e.storeStart = ParamValue::Scalar(start);
        return e;
    }
    Entry& Real(const std::string& name, const std::string& label, double* store, double min,
                double max, double step, double start, bool clamps, Touch touch)
    {
        Entry& e = Add(name, label, ParamKind::Number, min, max, step, clamps, "", touch);
        e.real = store;
        e.storeStart = ParamValue::Scalar(start);
        return e;
    }
    Entry& Single(const std::string& name, const std::string& label, float* store, double min,
                  double max, double step, float start, const std::string& feeds, Touch touch)
    {
        Entry& e = Add(name, label, ParamKind::Number, min, max, step, true, feeds, touch);
        e.single = store;
        e.storeStart = ParamValue::Scalar(start);
        return e;
    }
    // An angle stored in radians within [storeMin, storeMax], shown in
    // degrees.
    Entry& Radians(const std::string& name, const std::string& label, double* store,
                   double storeMin, double storeMax, double stepDegrees, double start)
    {
        Entry& e = Add(name, label, ParamKind::Angle, storeMin * kDegreesPerRadian,
                       storeMax * kDegreesPerRadian, stepDegrees, true, "", Touch::View);
        e.real = store;
        e.unit = Unit::Radians;
        e.storeMin = storeMin;
        e.storeMax = storeMax;
        e.storeStart = ParamValue::Scalar(start);
        return e;
    }
    Entry& Triple(const std::string& name, const std::string& label, ParamKind kind, Vec3d* store,
                  double min, double max, double step, const Vec3d& start, const std::string& feeds,
                  Touch touch)
    {
        const bool clamps = kind != ParamKind::Direction;
        Entry& e = Add(name, label, kind, min, max, step, clamps, feeds, touch);
        e.triple = store;
        e.storeStart = ParamValue::Triple(start.x, start.y, start.z);
        return e;
    }

private:
    Entry& Add(const std::string& name, const std::string& label, ParamKind kind, double min,
               double max, double step, bool clamps, const std::string& feeds, Touch touch)
    {
        Entry e;
        e.info.name = name;
        e.info.kind = kind;
        e.info.min = min;
        e.info.max = max;
        e.info.step = step;
        e.info.folder = folder;
        e.info.label = label;
        e.info.clampsNearRange = clamps;
        e.info.feeds = feeds;
        e.touch = touch;
        entries.push_back(e);
        return entries.back();
    }

    std::vector<Entry>& entries;
    const char* folder = "";
};

void AddShading(TableBuilder& t)
{
    t.Folder("Shading");
    // S first: the panel's first item.
    t.Toggle("shading.specular", "Specular (S)", &globalSettings.EnableSpecular, true,
             Touch::Global, "phGlobal.EnableSpecular");
    t.Toggle("shading.emissive", "Emissive (E)", &globalSettings.EnableEmissive, true,
             Touch::Global, "phGlobal.EnableEmissive");
    t.Toggle("shading.ambient", "Ambient (A)", &globalSettings.EnableAmbient, true, Touch::Global,
             "phGlobal.EnableAmbient");
    t.Toggle("shading.diffuse", "Diffuse (D)", &globalSettings.EnableDiffuse, true, Touch::Global,
             "phGlobal.EnableDiffuse");
    t.Toggle("shading.fresnel", "Schlick-Fresnel on the wavy surface (F)", &fresnelOn, false,
             Touch::Fresnel, "surfaceMaterial@" + std::to_string(phUseFresnelLocation));
    t.Toggle("shading.localViewer", "Local viewer (V)", &globalSettings.LocalViewer, false,
             Touch::Global, "phGlobal.LocalViewer");
    t.Toggle("shading.halfway", "Halfway vector (H/h)", &halfwayOn, false, Touch::Halfway,
             "phGlobal.UseHalfwayVector");
    t.Toggle("shading.gouraud", "Gouraud, not Phong, shading (P)", &gouraudSelected, true,
             Touch::Program);
    t.Toggle("shading.fill", "Filled polygons (W)", &fillMode, false, Touch::FillMode);
    t.Toggle("shading.culling", "Back-face culling (C)", &cullingOn, true, Touch::Culling);
    t.Triple("shading.globalAmbient", "Global ambient colour", ParamKind::Colour,
             &globalSettings.GlobalAmbientColor, 0.0, kLightColourMax, 0.01, Vec3d(0.1, 0.1, 0.1),
             "phGlobal.GlobalAmbientColor", Touch::Global);
    t.Integer("shading.meshResolution", "Mesh resolution (M/m)", &meshResolution,
              kMinMeshResolution, kMaxMeshResolution, 4, Touch::Mesh);
}

struct LightStart {
    Vec3d ambient, diffuse, specular, position;
};

void AddLights(TableBuilder& t)
{
    t.Folder("Lights");
    const LightStart starts[kNumLights] = {
        {Vec3d(0.1, 0.1, 0.1), Vec3d(0.4, 0.4, 0.4), Vec3d(0.9, 0.9, 0.9), Vec3d(-5.0, 7.0, 0.0)},
        {Vec3d(0.05, 0.05, 0.0), Vec3d(0.2, 0.2, 0.0), Vec3d(0.7, 0.7, 0.0), Vec3d(0.0, 7.0, 0.0)},
        {Vec3d(0.0, 0.1, 0.1), Vec3d(0.0, 0.4, 0.4), Vec3d(0.0, 0.7, 0.7), Vec3d(5.0, 7.0, 0.0)},
        {Vec3d(0.0, 0.0, 0.0), Vec3d(0.6, 0.6, 0.6), Vec3d(0.0, 0.0, 0.0), Vec3d(0.0, 6.0, 4.0)},
    };
    for (int k = 0; k < kNumLights; k++) {
        PhLightData& light = lights[k];
        const std::string name = "lights[" + std::to_string(k) + "].";
        const std::string member = "Lights[" + std::to_string(k) + "].";
        const std::string key = " (" + std::to_string(k + 1) + ")";
        const auto touchesLight = [&](Entry& e) { e.light = k; };
        touchesLight(t.Toggle(name + "enabled", "On" + key, &light.IsEnabled, true, Touch::Light,
                              member + "IsEnabled"));
        touchesLight(t.Triple(name + "ambient", "Ambient colour", ParamKind::Colour,
                              &light.AmbientColor, 0.0, kLightColourMax, 0.01, starts[k].ambient,
                              member + "AmbientColor", Touch::Light));
        touchesLight(t.Triple(name + "diffuse", "Diffuse colour", ParamKind::Colour,
                              &light.DiffuseColor, 0.0, kLightColourMax, 0.01, starts[k].diffuse,
                              member + "DiffuseColor", Touch::Light));
        touchesLight(t.Triple(name + "specular", "Specular colour", ParamKind::Colour,
                              &light.SpecularColor, 0.0, kLightColourMax, 0.01, starts[k].specular,
                              member + "SpecularColor", Touch::Light));
        Vec3d* world = k < 3 ? &lightWorldPositions[k] : &spotWorldPosition;
        touchesLight(t.Triple(name + "position", "World position", ParamKind::Position, world,
                              -kWorldReach, kWorldReach, 0.1, starts[k].position,
                              member + "Position", Touch::Light));
        if (k == 3) {
            touchesLight(t.Triple(name + "direction", "World direction", ParamKind::Direction,
                                  &spotWorldDirection, -1.0, 1.0, 0.01, Vec3d(0.0, -1.0, -0.5),
                                  member + "SpotDirection", Touch::Light));
            Entry& cutoff =
                t.Single(name + "cutoff", "Cut-off angle (degrees)", &light.SpotCosCutoff, 0.0,
                         90.0, 0.1, 0.95f, member + "SpotCosCutoff", Touch::Light);
            cutoff.info.kind = ParamKind::Angle;
            cutoff.unit = Unit::Cosine;
            touchesLight(cutoff);
            touchesLight(t.Single(name + "exponent", "Spot exponent", &light.SpotExponent, 0.0,
                                  128.0, 0.1, 1.0f, member + "SpotExponent", Touch::Light));
        }
        touchesLight(t.Toggle(name + "attenuated", "Attenuated", &light.IsAttenuated, false,
                              Touch::Light, member + "IsAttenuated"));
        // The constant factor stays above 0, so 1 / (Kc + Kl d + Kq d^2)
        // is finite at every distance.
        touchesLight(t.Single(name + "constantAttenuation", "Constant attenuation",
                              &light.ConstantAttenuation, 0.01, 10.0, 0.01, 1.0f,
                              member + "ConstantAttenuation", Touch::Light));
        touchesLight(t.Single(name + "linearAttenuation", "Linear attenuation",
                              &light.LinearAttenuation, 0.0, 2.0, 0.01, 0.0f,
                              member + "LinearAttenuation", Touch::Light));
        touchesLight(t.Single(name + "quadraticAttenuation", "Quadratic attenuation",
                              &light.QuadraticAttenuation, 0.0, 1.0, 0.001, 0.0f,
                              member + "QuadraticAttenuation", Touch::Light));
    }
}

struct MaterialStart {
    const char* name;
    const char* record;
    Vec3d ambient, diffuse, specular;
    float exponent;
};

void AddMaterials(TableBuilder& t)
{
    t.Folder("Materials");
    const MaterialStart starts[kNumMaterials] = {
        {"floor", "floorMaterial", Vec3d(0.5, 0.2, 0.2), Vec3d(1.0, 0.4, 0.4), Vec3d(0.8, 0.8, 0.8),
         75.0f},
        {"surface", "surfaceMaterial", Vec3d(0.5, 0.4, 0.2), Vec3d(1.0, 0.8, 0.4),
         Vec3d(0.8, 0.8, 0.8), 50.0f},
        {"cylinders", "cylinderMaterial", Vec3d(0.2, 0.45, 0.2), Vec3d(0.4, 0.9, 0.4),
         Vec3d(1.0, 1.0, 1.0), 50.0f},
        {"ellipsoid", "orbiterMaterial", Vec3d(0.3, 0.2, 0.5), Vec3d(0.6, 0.4, 1.0),
         Vec3d(1.0, 1.0, 1.0), 100.0f},
    };
    for (int m = 0; m < kNumMaterials; m++) {
        PhMaterialData& values = materialValues[m];
        const MaterialStart& s = starts[m];
        const std::string name = std::string("materials.") + s.name + ".";
        const std::string record = std::string(s.record) + "@";
        const auto colour = [&](const char* field, const char* label, Vec3d* store,
                                const Vec3d& start, int location) {
            t.Triple(name + field, label, ParamKind::Colour, store, 0.0, 1.0, 0.01, start,
                     record + std::to_string(location), Touch::Materials);
        };
        colour("emissive", "Emissive colour", &values.EmissiveColor, Vec3d(0.0, 0.0, 0.0),
               phEmissiveColorLocation);
        colour("ambient", "Ambient colour", &values.AmbientColor, s.ambient,
               phAmbientColorLocation);
        colour("diffuse", "Diffuse colour", &values.DiffuseColor, s.diffuse,
               phDiffuseColorLocation);
        colour("specular", "Specular colour", &values.SpecularColor, s.specular,
               phSpecularColorLocation);
        t.Single(name + "exponent", "Specular exponent", &values.SpecularExponent, 0.0, 256.0, 1.0,
                 s.exponent, record + std::to_string(phSpecularExponentLocation), Touch::Materials);
        // The surface follows the F key (shading.fresnel) instead.
        if (m != kSurfaceMaterial) {
            t.Toggle(name + "fresnel", "Schlick-Fresnel", &values.UseFresnel, false,
                     Touch::Materials, record + std::to_string(phUseFresnelLocation));
        }
    }
}

void AddView(TableBuilder& t)
{
    t.Folder("View");
    t.Radians("view.azimuth", "Azimuth (left/right arrows)", &camAzimuth, -kPi, kPi, 0.5,
              kStartCamAzimuth);
    t.Radians("view.elevation", "Elevation (up/down arrows)", &camElevation, -kViewElevationLimit,
              kViewElevationLimit, 0.5, kStartCamElevation);
    // The wheel's and the pinch's zoom: the frustum's X and Y shrink by it.
    t.Real("view.zoom", "Zoom (wheel)", &viewZoom, kMinViewZoom, kMaxViewZoom, 0.05, 1.0, false,
           Touch::Projection);
    t.Toggle("view.animation", "Animation runs (R)", &animationOn, true, Touch::Nothing);
    // The keys X and x may take the step beyond this range; the panel
    // shows such a step and refuses to set one.
    t.Real("view.animationSpeed", "Animation step per frame (X/x)", &orbitStep, 1e-6, 0.1, 0.0001,
           0.001, false, Touch::Nothing);
    // Set while the animation is off, it places the ellipsoid; while the
    // animation runs, it goes on from the value set.
    t.Real("view.animationPhase", "Animation phase", &orbitPhase, 0.0, 1.0, 0.001, 0.0, false,
           Touch::Nothing)
        .wrapsAtMax = true;
}

ParamValue InterfaceValueOf(const Entry& e, const ParamValue& stored)
{
    switch (e.unit) {
        case Unit::Radians:
            return ParamValue::Scalar(stored.v[0] * kDegreesPerRadian);
        case Unit::Cosine:
            return ParamValue::Scalar(CutoffDegreesFromCosine(static_cast<float>(stored.v[0])));
        case Unit::Same:
            break;
    }
    return stored;
}

std::vector<Entry> BuildTable()
{
    std::vector<Entry> entries;
    TableBuilder t(entries);
    AddShading(t);
    AddLights(t);
    AddMaterials(t);
    AddView(t);
    for (Entry& e : entries) {
        e.info.start = InterfaceValueOf(e, e.storeStart);
    }
    return entries;
}

std::vector<Entry>& Table()
{
    static std::vector<Entry> table = BuildTable();
    return table;
}

std::vector<NotForPanel> BuildNotForPanel()
{
    std::vector<NotForPanel> list = {
        {"phGlobal.NumLights", "the scene has four lights"},
    };
    for (int k = 0; k < kNumLights; k++) {
        const std::string member = "Lights[" + std::to_string(k) + "].";
        list.push_back({member + "IsSpotLight", "the scene makes light 3 its spotlight"});
        list.push_back({member + "IsDirectional", "the scene's lights all have a place"});
        if (k != 3) {
            list.push_back({member + "SpotDirection", "only the spotlight has a direction"});
            list.push_back({member + "SpotCosCutoff", "only the spotlight has a cone"});
            list.push_back({member + "SpotExponent", "only the spotlight has a cone"});
        }
    }
    return list;
}

std::vector<NotForPanel>& NotForPanelList()
{
    static std::vector<NotForPanel> list = BuildNotForPanel();
    return list;
}

ParamValue StoredValue(const Entry& e)
{
    if (e.flag != nullptr) {
        return ParamValue::Flag(*e.flag);
    }
    if (e.integer != nullptr) {
        return ParamValue::Scalar(*e.integer);
    }
    if (e.real != nullptr) {
        return ParamValue::Scalar(*e.real);
    }
    if (e.single != nullptr) {
        return ParamValue::Scalar(*e.single);
    }
    return ParamValue::Triple(e.triple->x, e.triple->y, e.triple->z);
}

// Writes a value already in the store's units and range; true when the
// store changed.
bool Store(const Entry& e, const ParamValue& value)
{
    const ParamValue before = StoredValue(e);
    if (e.flag != nullptr) {
        *e.flag = value.IsOn();
    } else if (e.integer != nullptr) {
        *e.integer = static_cast<int>(value.v[0]);
    } else if (e.real != nullptr) {
        *e.real = value.v[0];
    } else if (e.single != nullptr) {
        *e.single = static_cast<float>(value.v[0]);
    } else {
        *e.triple = Vec3d(value.v[0], value.v[1], value.v[2]);
    }
    const ParamValue after = StoredValue(e);
    return before.v[0] != after.v[0] || before.v[1] != after.v[1] || before.v[2] != after.v[2];
}

// What waits for the next frame.
struct Marks {
    bool global = false;
    bool lights[kNumLights] = {};
    bool materials = false;
    bool view = false;
    bool mesh = false;
    bool culling = false;
    bool fillMode = false;
    bool program = false;
    bool projection = false;
};
Marks marks;

bool AnyMark()
{
    bool any = marks.global || marks.materials || marks.view || marks.mesh || marks.culling ||
               marks.fillMode || marks.program || marks.projection;
    for (bool light : marks.lights) {
        any = any || light;
    }
    return any;
}

void Mark(const Entry& e)
{
    switch (e.touch) {
        case Touch::Nothing:
            break;
        case Touch::Global:
            marks.global = true;
            break;
        case Touch::Halfway:
            globalSettings.UseHalfwayVector = halfwayOn;
            marks.global = true;
            break;
        case Touch::Light:
            marks.lights[e.light] = true;
            break;
        case Touch::Materials:
        case Touch::Fresnel:
            marks.materials = true;
            break;
        case Touch::View:
            marks.view = true;
            break;
        case Touch::Mesh:
            marks.mesh = true;
            break;
        case Touch::Culling:
            marks.culling = true;
            break;
        case Touch::FillMode:
            marks.fillMode = true;
            break;
        case Touch::Program:
            marks.program = true;
            break;
        case Touch::Projection:
            marks.projection = true;
            break;
    }
}

ParamValue::Shape ShapeOf(ParamKind kind)
{
    switch (kind) {
        case ParamKind::Toggle:
            return ParamValue::Shape::Flag;
        case ParamKind::Integer:
        case ParamKind::Number:
        case ParamKind::Angle:
            return ParamValue::Shape::Scalar;
        case ParamKind::Colour:
        case ParamKind::Position:
        case ParamKind::Direction:
            break;
    }
    return ParamValue::Shape::Triple;
}

int ComponentsOf(ParamValue::Shape shape)
{
    return shape == ParamValue::Shape::Triple ? 3 : 1;
}

const char* ShapeWords(ParamValue::Shape shape)
{
    switch (shape) {
        case ParamValue::Shape::Flag:
            return "true or false";
        case ParamValue::Shape::Scalar:
            return "one number";
        case ParamValue::Shape::Triple:
            break;
    }
    return "three numbers";
}

// Numbers in a reason, as a person reads them.
std::string Number(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

// Checks `value` against the entry and brings it into the store's units;
// an empty result means it passed.
std::string Checked(const Entry& e, const ParamValue& value, ParamValue& stored)
{
    const ParamInfo& info = e.info;
    const ParamValue::Shape shape = ShapeOf(info.kind);
    if (value.shape != shape) {
        return info.name + " takes " + ShapeWords(shape);
    }
    stored = value;
    if (shape == ParamValue::Shape::Flag) {
        stored.v[0] = value.IsOn() ? 1.0 : 0.0;
        return "";
    }
    const int n = ComponentsOf(shape);
    for (int i = 0; i < n; i++) {
        double x = value.v[i];
        if (std::isnan(x)) {
            return info.name + " takes no NaN";
        }
        if (std::isinf(x)) {
            return info.name + " takes finite numbers only";
        }
        if (info.kind == ParamKind::Integer && x != std::floor(x)) {
            return info.name + " takes a whole number";
        }
        if (x < info.min || x > info.max) {
            const bool near = x >= info.min - info.step && x <= info.max + info.step;
            if (!info.clampsNearRange || !near) {
                return info.name + " takes " + Number(info.min) + " to " + Number(info.max) +
                       ", not " + Number(x);
            }
            x = x < info.min ? info.min : info.max;
        }
        if (e.wrapsAtMax && x == info.max) {
            x = info.min;
        }
        stored.v[i] = x;
    }
    if (info.kind == ParamKind::Direction && stored.v[0] == 0.0 && stored.v[1] == 0.0 &&
        stored.v[2] == 0.0) {
        return info.name + " takes no zero direction";
    }
    if (e.unit == Unit::Radians) {
        const double radians = stored.v[0] / kDegreesPerRadian;
        stored.v[0] =
            radians < e.storeMin ? e.storeMin : (radians > e.storeMax ? e.storeMax : radians);
    } else if (e.unit == Unit::Cosine) {
        stored.v[0] = CutoffCosineFromDegrees(stored.v[0]);
    }
    return "";
}

void SetCulling()
{
    if (cullingOn) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

}  // namespace

ParamValue ParamValue::Flag(bool on)
{
    ParamValue value;
    value.shape = Shape::Flag;
    value.v[0] = on ? 1.0 : 0.0;
    return value;
}

ParamValue ParamValue::Scalar(double x)
{
    ParamValue value;
    value.shape = Shape::Scalar;
    value.v[0] = x;
    return value;
}

ParamValue ParamValue::Triple(double x, double y, double z)
{
    ParamValue value;
    value.shape = Shape::Triple;
    value.v[0] = x;
    value.v[1] = y;
    value.v[2] = z;
    return value;
}

const char* ParamKindName(ParamKind kind)
{
    switch (kind) {
        case ParamKind::Toggle:
            return "toggle";
        case ParamKind::Integer:
            return "integer";
        case ParamKind::Number:
            return "number";
        case ParamKind::Colour:
            return "colour";
        case ParamKind::Position:
            return "position";
        case ParamKind::Direction:
            return "direction";
        case ParamKind::Angle:
            break;
    }
    return "angle";
}

int NumParameters()
{
    return static_cast<int>(Table().size());
}

const ParamInfo& ParameterAt(int index)
{
    return Table()[static_cast<std::size_t>(index)].info;
}

int FindParameter(const std::string& name)
{
    const std::vector<Entry>& table = Table();
    for (std::size_t i = 0; i < table.size(); i++) {
        if (table[i].info.name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int NumNotForPanel()
{
    return static_cast<int>(NotForPanelList().size());
}

const NotForPanel& NotForPanelAt(int index)
{
    return NotForPanelList()[static_cast<std::size_t>(index)];
}

ParamValue ParameterValueAt(int index)
{
    const Entry& e = Table()[static_cast<std::size_t>(index)];
    return InterfaceValueOf(e, StoredValue(e));
}

bool GetParameter(const std::string& name, ParamValue& value)
{
    const int index = FindParameter(name);
    if (index < 0) {
        return false;
    }
    value = ParameterValueAt(index);
    return true;
}

bool SetParameter(const std::string& name, const ParamValue& value, std::string& reason)
{
    const int index = FindParameter(name);
    if (index < 0) {
        reason = "there is no parameter " + name;
        return false;
    }
    const Entry& e = Table()[static_cast<std::size_t>(index)];
    ParamValue stored;
    reason = Checked(e, value, stored);
    if (!reason.empty()) {
        return false;
    }
    if (Store(e, stored)) {
        Mark(e);
    }
    return true;
}

void ResetParameters()
{
    for (const Entry& e : Table()) {
        if (Store(e, e.storeStart)) {
            Mark(e);
        }
    }
}

bool ParameterChangesPending()
{
    return AnyMark();
}

void ApplyParameterChanges()
{
    if (!AnyMark()) {
        return;
    }
    const Marks now = marks;
    marks = Marks();
    if (now.program) {
        SelectActiveModelviewLoc();
    }
    if (now.culling) {
        SetCulling();
    }
    if (now.fillMode) {
        SetPolygonOutlines(!fillMode);
    }
    if (now.mesh) {
        BuildFloorMesh();
        BuildSurfaceMesh();
        ReportGlErrors();
        ApplyMeshResolution();
    }
    if (now.global) {
        globalSettings.Upload();
    }
    if (now.view) {
        ComputeViewMatrix();
    }
    if (now.projection) {
        RefreshProjection();
    }
    for (int k = 0; k < kNumLights; k++) {
        if (now.view || now.lights[k]) {
            PlaceLight(k);
        }
    }
    if (now.materials) {
        SetMaterials();
    }
}

void PutSceneValuesToStart()
{
    for (const Entry& e : Table()) {
        if (e.touch == Touch::Global || e.touch == Touch::Light || e.touch == Touch::Materials) {
            Store(e, e.storeStart);
        }
    }
}

float CutoffCosineFromDegrees(double degrees)
{
    return static_cast<float>(std::cos(degrees / kDegreesPerRadian));
}

double CutoffDegreesFromCosine(float cosine)
{
    return std::acos(static_cast<double>(cosine)) * kDegreesPerRadian;
}
