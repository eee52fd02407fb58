// The parameter table: each entry knows where its value lives (the
// application state, a lighting record's field, a material's field, a
// light's world place), how the interface's value maps to it (angles in
// degrees over radians or over the cut-off's cosine), what it feeds, and
// which effect of the scene a change of it waits for. The table is built
// once, at first use, from the addresses of the demo's state; its start
// values are read from the state as a freshly started demo holds it
// (ReadInStartState), so they are written nowhere here.
#include "app/params/Parameters.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/SceneEffects.h"
#include "app/SceneRecords.h"
#include "app/ViewProjection.h"
#include "app/ViewTurning.h"
#include "app/views/Views.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;
// Light colours above 1 are legal in the lighting model; the panel's reach.
constexpr double kLightColourMax = 4.0;
constexpr double kWorldReach = 20.0;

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
    SceneChange change = SceneChange::Nothing;
    // The maximum is the minimum again (a whole turn of the animation).
    bool wrapsAtMax = false;
    // A view's value: its effect is the views' own (app/views/Views.h),
    // applied at once, as it changes no GL state.
    bool viewsValue = false;
    ViewsChange viewsChange = ViewsChange::Split;
};

class TableBuilder {
public:
    explicit TableBuilder(std::vector<Entry>& into) : entries(into) {}

    void Folder(const char* name) { folder = name; }
    void Group(const std::string& label) { group = label; }

    Entry& Toggle(const std::string& name, const std::string& label, bool* store,
                  SceneChange change, const std::string& feeds = "")
    {
        Entry& e = Add(name, label, ParamKind::Toggle, 0.0, 1.0, 1.0, false, feeds, change);
        e.flag = store;
        return e;
    }
    Entry& Integer(const std::string& name, const std::string& label, int* store, int min, int max,
                   SceneChange change)
    {
        Entry& e = Add(name, label, ParamKind::Integer, min, max, 1.0, false, "", change);
        e.integer = store;
        return e;
    }
    Entry& Real(const std::string& name, const std::string& label, double* store, double min,
                double max, double step, bool clamps, SceneChange change)
    {
        Entry& e = Add(name, label, ParamKind::Number, min, max, step, clamps, "", change);
        e.real = store;
        return e;
    }
    Entry& Single(const std::string& name, const std::string& label, float* store, double min,
                  double max, double step, const std::string& feeds, SceneChange change)
    {
        Entry& e = Add(name, label, ParamKind::Number, min, max, step, true, feeds, change);
        e.single = store;
        return e;
    }
    // An angle stored in radians within [storeMin, storeMax], shown in
    // degrees.
    Entry& Radians(const std::string& name, const std::string& label, double* store,
                   double storeMin, double storeMax, double stepDegrees)
    {
        Entry& e = Add(name, label, ParamKind::Angle, storeMin * kDegreesPerRadian,
                       storeMax * kDegreesPerRadian, stepDegrees, true, "", SceneChange::View);
        e.real = store;
        e.unit = Unit::Radians;
        e.storeMin = storeMin;
        e.storeMax = storeMax;
        return e;
    }
    Entry& Triple(const std::string& name, const std::string& label, ParamKind kind, Vec3d* store,
                  double min, double max, double step, const std::string& feeds, SceneChange change)
    {
        const bool clamps = kind != ParamKind::Direction;
        Entry& e = Add(name, label, kind, min, max, step, clamps, feeds, change);
        e.triple = store;
        return e;
    }

private:
    Entry& Add(const std::string& name, const std::string& label, ParamKind kind, double min,
               double max, double step, bool clamps, const std::string& feeds, SceneChange change)
    {
        Entry e;
        e.info.name = name;
        e.info.kind = kind;
        e.info.min = min;
        e.info.max = max;
        e.info.step = step;
        e.info.folder = folder;
        e.info.group = group;
        e.info.label = label;
        e.info.clampsNearRange = clamps;
        e.info.feeds = feeds;
        e.info.displayMin = min;
        e.info.displayMax = max;
        e.change = change;
        entries.push_back(e);
        return entries.back();
    }

    std::vector<Entry>& entries;
    const char* folder = "";
    std::string group;
};

// A slider from `displayMin` (above 0) to the entry's maximum, even in
// ratio rather than in difference.
void Logarithmic(Entry& e, double displayMin, double displayMax)
{
    e.info.logarithmic = true;
    e.info.displayMin = displayMin;
    e.info.displayMax = displayMax;
}

void AddShading(TableBuilder& t)
{
    t.Folder("Shading");
    t.Group("");
    // S first: the panel's first item.
    t.Toggle("shading.specular", "Specular (S)", &globalSettings.EnableSpecular,
             SceneChange::Global, "phGlobal.EnableSpecular");
    t.Toggle("shading.emissive", "Emissive (E)", &globalSettings.EnableEmissive,
             SceneChange::Global, "phGlobal.EnableEmissive");
    t.Toggle("shading.ambient", "Ambient (A)", &globalSettings.EnableAmbient, SceneChange::Global,
             "phGlobal.EnableAmbient");
    t.Toggle("shading.diffuse", "Diffuse (D)", &globalSettings.EnableDiffuse, SceneChange::Global,
             "phGlobal.EnableDiffuse");
    t.Toggle("shading.fresnel", "Schlick-Fresnel on the wavy surface (F)", &fresnelOn,
             SceneChange::Fresnel, "surfaceMaterial@" + std::to_string(phUseFresnelLocation));
    t.Toggle("shading.localViewer", "Local viewer (V)", &globalSettings.LocalViewer,
             SceneChange::Global, "phGlobal.LocalViewer");
    t.Toggle("shading.halfway", "Halfway vector (H/h)", &halfwayOn, SceneChange::Halfway,
             "phGlobal.UseHalfwayVector");
    // The value stays "Gouraud selected", as links and the page know it; a
    // panel shows it the other way round, checked while Phong is drawn.
    t.Toggle("shading.gouraud", "Phong (per fragment)", &gouraudSelected, SceneChange::Program)
        .info.inverted = true;
    t.Toggle("shading.fill", "Filled polygons (W)", &fillMode, SceneChange::FillMode);
    t.Toggle("shading.culling", "Back-face culling (C)", &cullingOn, SceneChange::Culling);
    t.Triple("shading.globalAmbient", "Global ambient colour", ParamKind::Colour,
             &globalSettings.GlobalAmbientColor, 0.0, kLightColourMax, 0.01,
             "phGlobal.GlobalAmbientColor", SceneChange::Global);
    t.Integer("shading.meshResolution", "Mesh resolution (M/m)", &meshResolution,
              kMinMeshResolution, kMaxMeshResolution, SceneChange::Mesh);
}

void AddLights(TableBuilder& t)
{
    t.Folder("Lights");
    const char* const groups[kNumLights] = {"Light 1 (white)", "Light 2 (yellow)", "Light 3 (cyan)",
                                            "Spotlight"};
    for (int k = 0; k < kNumLights; k++) {
        PhLightData& light = lights[k];
        const std::string name = "lights[" + std::to_string(k) + "].";
        const std::string member = "Lights[" + std::to_string(k) + "].";
        const std::string key = " (" + std::to_string(k + 1) + ")";
        const SceneChange placed = SceneChange::Lights;
        t.Group(groups[k]);
        t.Toggle(name + "enabled", "On" + key, &light.IsEnabled, placed, member + "IsEnabled");
        t.Triple(name + "ambient", "Ambient colour", ParamKind::Colour, &light.AmbientColor, 0.0,
                 kLightColourMax, 0.01, member + "AmbientColor", placed);
        t.Triple(name + "diffuse", "Diffuse colour", ParamKind::Colour, &light.DiffuseColor, 0.0,
                 kLightColourMax, 0.01, member + "DiffuseColor", placed);
        t.Triple(name + "specular", "Specular colour", ParamKind::Colour, &light.SpecularColor, 0.0,
                 kLightColourMax, 0.01, member + "SpecularColor", placed);
        Vec3d* world = k < 3 ? &lightWorldPositions[k] : &spotWorldPosition;
        t.Triple(name + "position", "World position", ParamKind::Position, world, -kWorldReach,
                 kWorldReach, 0.1, member + "Position", placed);
        if (k == 3) {
            t.Triple(name + "direction", "World direction", ParamKind::Direction,
                     &spotWorldDirection, -1.0, 1.0, 0.01, member + "SpotDirection", placed);
            Entry& cutoff =
                t.Single(name + "cutoff", "Cut-off angle (degrees)", &light.SpotCosCutoff, 0.0,
                         90.0, 0.01, member + "SpotCosCutoff", placed);
            cutoff.info.kind = ParamKind::Angle;
            cutoff.unit = Unit::Cosine;
            t.Single(name + "exponent", "Spot exponent", &light.SpotExponent, 0.0, 128.0, 0.1,
                     member + "SpotExponent", placed);
        }
        t.Toggle(name + "attenuated", "Attenuated", &light.IsAttenuated, placed,
                 member + "IsAttenuated");
        // The constant factor stays above 0, so 1 / (Kc + Kl d + Kq d^2)
        // is finite at every distance.
        t.Single(name + "constantAttenuation", "Constant attenuation", &light.ConstantAttenuation,
                 0.01, 10.0, 0.01, member + "ConstantAttenuation", placed);
        t.Single(name + "linearAttenuation", "Linear attenuation", &light.LinearAttenuation, 0.0,
                 2.0, 0.01, member + "LinearAttenuation", placed);
        t.Single(name + "quadraticAttenuation", "Quadratic attenuation",
                 &light.QuadraticAttenuation, 0.0, 1.0, 0.001, member + "QuadraticAttenuation",
                 placed);
    }
}

struct MaterialEntry {
    const char* name;
    const char* record;
    const char* group;
    PhMaterialData* material;
};

void AddMaterials(TableBuilder& t)
{
    t.Folder("Materials");
    const MaterialEntry materials[] = {
        {"floor", "floorMaterial", "Floor", &floorMaterial},
        {"surface", "surfaceMaterial", "Wavy surface", &surfaceMaterial},
        {"cylinders", "cylinderMaterial", "Cylinders", &cylinderMaterial},
        {"ellipsoid", "orbiterMaterial", "Ellipsoid", &orbiterMaterial},
    };
    for (const MaterialEntry& m : materials) {
        PhMaterialData& values = *m.material;
        const std::string name = std::string("materials.") + m.name + ".";
        const std::string record = std::string(m.record) + "@";
        t.Group(m.group);
        // Each material is uploaded when its object is drawn: a change
        // needs nothing more.
        const auto colour = [&](const char* field, const char* label, Vec3d* store, int location) {
            t.Triple(name + field, label, ParamKind::Colour, store, 0.0, 1.0, 0.01,
                     record + std::to_string(location), SceneChange::Nothing);
        };
        colour("emissive", "Emissive colour", &values.EmissiveColor, phEmissiveColorLocation);
        colour("ambient", "Ambient colour", &values.AmbientColor, phAmbientColorLocation);
        colour("diffuse", "Diffuse colour", &values.DiffuseColor, phDiffuseColorLocation);
        colour("specular", "Specular colour", &values.SpecularColor, phSpecularColorLocation);
        // 0 stays in the range (the lighting model allows it); a slider
        // starts at 1, where the highlight is widest but still a highlight.
        Logarithmic(t.Single(name + "exponent", "Specular exponent", &values.SpecularExponent, 0.0,
                             256.0, 1.0, record + std::to_string(phSpecularExponentLocation),
                             SceneChange::Nothing),
                    1.0, 256.0);
        // The surface follows the F key (shading.fresnel) instead.
        if (&values != &surfaceMaterial) {
            t.Toggle(name + "fresnel", "Schlick-Fresnel", &values.UseFresnel, SceneChange::Nothing,
                     record + std::to_string(phUseFresnelLocation));
        }
    }
}

void AddView(TableBuilder& t)
{
    t.Folder("View");
    t.Group("");
    t.Radians("view.azimuth", "Azimuth (left/right arrows)", &camAzimuth, -kPi, kPi, 0.5);
    t.Radians("view.elevation", "Elevation (up/down arrows)", &camElevation, -kViewElevationLimit,
              kViewElevationLimit, 0.5);
    // The wheel's and the pinch's zoom: the frustum's X and Y shrink by it.
    t.Real("view.zoom", "Zoom (wheel)", &viewZoom, kMinViewZoom, kMaxViewZoom, 0.05, false,
           SceneChange::Zoom);
    t.Toggle("view.animation", "Animation runs (R)", &animationOn, SceneChange::Nothing);
    // Every step the keys X and x can reach (any normal positive double);
    // a slider covers the steps a person would pick.
    Logarithmic(t.Real("view.animationSpeed", "Animation step per frame (X/x)", &orbitStep, DBL_MIN,
                       DBL_MAX, 0.0001, false, SceneChange::Nothing),
                1e-6, 0.1);
    // Set while the animation is off, it places the ellipsoid; while the
    // animation runs, it goes on from the value set.
    t.Real("view.animationPhase", "Animation phase", &orbitPhase, 0.0, 1.0, 0.001, false,
           SceneChange::Nothing)
        .wrapsAtMax = true;
}

void ViewsEffect(Entry& e, ViewsChange change)
{
    e.viewsValue = true;
    e.viewsChange = change;
}

void AddViews(TableBuilder& t)
{
    t.Folder("Views");
    t.Group("");
    ViewsEffect(
        t.Toggle("views.split", "Split: Gouraud | Phong", &viewsState.split, SceneChange::Nothing),
        ViewsChange::Split);
    ViewsEffect(t.Real("views.divider", "Divider place", &viewsState.divider, 0.0, 1.0, 0.001, true,
                       SceneChange::Nothing),
                ViewsChange::Divider);
    ViewsEffect(t.Toggle("views.difference", "Difference from the shipped shaders",
                         &viewsState.difference, SceneChange::Nothing),
                ViewsChange::Difference);
    ViewsEffect(t.Toggle("views.probe", "Probe mode (a click probes; Alt+click always)",
                         &viewsState.probe, SceneChange::Nothing),
                ViewsChange::Probe);
    // Fractions of the drawing buffer, so the pixel stays on the same place
    // of the picture across resizes and in shared links.
    ViewsEffect(t.Real("views.probeX", "Probed pixel across", &viewsState.probeX, 0.0, 1.0, 0.001,
                       true, SceneChange::Nothing),
                ViewsChange::ProbePixel);
    ViewsEffect(t.Real("views.probeY", "Probed pixel down", &viewsState.probeY, 0.0, 1.0, 0.001,
                       true, SceneChange::Nothing),
                ViewsChange::ProbePixel);
}

// Marks the scene's effect of a changed value; a view's applies at once.
void ChangedValue(const Entry& e)
{
    if (e.viewsValue) {
        ApplyViewsChange(e.viewsChange);
    } else {
        MarkSceneChange(e.change);
    }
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
    AddViews(t);
    // The views' start is their state's own initialisers, whatever the
    // command line switched on before the table's first use.
    const ViewsState viewsNow = viewsState;
    viewsState = ViewsState();
    ReadInStartState([&] {
        for (Entry& e : entries) {
            e.storeStart = StoredValue(e);
            e.info.start = InterfaceValueOf(e, e.storeStart);
        }
    });
    viewsState = viewsNow;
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
        ChangedValue(e);
    }
    return true;
}

void ResetParameters()
{
    for (const Entry& e : Table()) {
        if (Store(e, e.storeStart)) {
            ChangedValue(e);
        }
    }
}

void ResetDemoToStart()
{
    ResetParameters();
    // Also what no entry holds (the view matrix, the lights' eye places,
    // the meshes, GL state), and at once rather than at the next frame.
    ResetSceneToStart();
}

float CutoffCosineFromDegrees(double degrees)
{
    return static_cast<float>(std::cos(degrees / kDegreesPerRadian));
}

double CutoffDegreesFromCosine(float cosine)
{
    return std::acos(static_cast<double>(cosine)) * kDegreesPerRadian;
}
