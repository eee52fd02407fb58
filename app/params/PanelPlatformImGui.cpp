// The parameter panel with Dear ImGui (Debian's libimgui-dev, whose
// library carries the GLFW and OpenGL 3 back ends): one narrow window at
// the demo window's top left, as tall as what is open, with the presets as
// its first row, a folder per table folder with only Shading open, a
// widget per parameter made from its kind and range, and "Save picture"
// and "Reset all" at the end; and a one-line status at the window's bottom
// edge. The panel holds no values: each frame it shows what the table
// holds, so a key press shows at once, and every change goes through the
// table's checked set.
//
// Nothing is written to disk (no imgui.ini, no log), and the back end puts
// back the GL state it changes once it has drawn.
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/params/PanelPlatform.h"
#include "app/params/PanelViews.h"
#include "app/params/Parameters.h"
#include "app/params/Presets.h"
#include "app/params/StateTexts.h"
#include "app/picture/PictureSave.h"

namespace {

constexpr float kPanelLeft = 10.0f;
constexpr float kPanelTop = 10.0f;
// Narrow enough to stand left of the centre of the demo's 800-wide window.
constexpr float kPanelWidth = 260.0f;
constexpr float kMargin = 10.0f;
// Below this a widget beside its label is too short to use: the label goes
// on a line of its own above it.
constexpr float kMinWidgetWidth = 90.0f;
// Three numbers (a colour, a position) need more.
constexpr float kMinTripleWidth = 170.0f;
// The logarithmic slider of a material's specular exponent starts at 1: 0
// (which the table keeps for the lighting model) would turn a surface white.

const char* const kFolders[] = {"Shading", "Lights", "Materials", "View"};

bool started = false;
bool measured = false;  // a first frame has sized the fitted windows
GLFWwindow* panelWindow = nullptr;
// Where the panel's window stood in the last frame, in window units.
ImVec2 panelMin(0.0f, 0.0f);
ImVec2 panelMax(0.0f, 0.0f);
std::string presetRefusals;

// The entry's label; the program choice reads the positive way round.
std::string LabelOf(const ParamInfo& p)
{
    return p.label;
}

// As many decimals as the step has: a step of 0.01 shows 18.19, and a
// typed 8 shows 8.00.
int DecimalsOf(double step)
{
    int decimals = 0;
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                     std::round(step * std::pow(10.0, decimals))) > 1e-9) {
        decimals++;
    }
    return decimals;
}

std::string NumberFormat(const ParamInfo& p)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df%s", DecimalsOf(p.step),
                  p.kind == ParamKind::Angle ? " deg" : "");
    return format;
}

// The label beside the widget when both fit, otherwise on its own line
// above it; either way never cut short. Returns the widget's id.
std::string PlaceLabel(const std::string& label, const std::string& name,
                       float minWidth = kMinWidgetWidth)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float available = ImGui::GetContentRegionAvail().x;
    const float labelWidth = ImGui::CalcTextSize(label.c_str()).x + style.ItemInnerSpacing.x;
    if (available - labelWidth >= minWidth) {
        ImGui::SetNextItemWidth(available - labelWidth);
        return label + "##" + name;
    }
    ImGui::TextWrapped("%s", label.c_str());
    ImGui::SetNextItemWidth(-FLT_MIN);
    return "##" + name;
}

bool EditToggle(const ParamInfo& p, ParamValue& value)
{
    const std::string label = LabelOf(p);
    const bool inverted = p.inverted;
    bool on = value.IsOn() != inverted;
    const float room = ImGui::GetContentRegionAvail().x - ImGui::GetFrameHeight() -
                       ImGui::GetStyle().ItemInnerSpacing.x;
    bool changed = false;
    if (ImGui::CalcTextSize(label.c_str()).x <= room) {
        changed = ImGui::Checkbox((label + "##" + p.name).c_str(), &on);
    } else {
        // A long label wraps beside its box instead of running off the panel.
        changed = ImGui::Checkbox(("##" + p.name).c_str(), &on);
        ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
        ImGui::TextWrapped("%s", label.c_str());
    }
    if (changed) {
        value = ParamValue::Flag(on != inverted);
    }
    return changed;
}

bool EditNumber(const ParamInfo& p, ParamValue& value)
{
    double x = value.v[0];
    // The slider's ends, not the range: ImGui takes at most half the
    // doubles' range, and the animation step's range is all of it.
    double min = p.displayMin;
    ImGuiSliderFlags flags = ImGuiSliderFlags_AlwaysClamp;
    if (p.logarithmic) {
        flags |= ImGuiSliderFlags_Logarithmic;
    }
    const std::string id = PlaceLabel(LabelOf(p), p.name);
    const std::string format = NumberFormat(p);
    const double shown = x;
    if (x < min) {
        x = min;  // shown at the slider's start; the table's value stays until moved
    }
    if (ImGui::SliderScalar(id.c_str(), ImGuiDataType_Double, &x, &min, &p.displayMax,
                            format.c_str(), flags) &&
        x != shown) {
        value = ParamValue::Scalar(x);
        return true;
    }
    return false;
}

// The widget of one entry; true with the new value when it was changed.
bool EditValue(const ParamInfo& p, ParamValue& value)
{
    switch (p.kind) {
        case ParamKind::Toggle:
            return EditToggle(p, value);
        case ParamKind::Integer: {
            int n = static_cast<int>(value.v[0]);
            const std::string id = PlaceLabel(LabelOf(p), p.name);
            if (ImGui::SliderInt(id.c_str(), &n, static_cast<int>(p.min), static_cast<int>(p.max),
                                 "%d", ImGuiSliderFlags_AlwaysClamp)) {
                value = ParamValue::Scalar(n);
                return true;
            }
            return false;
        }
        case ParamKind::Number:
        case ParamKind::Angle:
            return EditNumber(p, value);
        case ParamKind::Colour: {
            float c[3] = {static_cast<float>(value.v[0]), static_cast<float>(value.v[1]),
                          static_cast<float>(value.v[2])};
            ImGuiColorEditFlags flags = ImGuiColorEditFlags_Float;
            if (p.max > 1.0) {
                flags |= ImGuiColorEditFlags_HDR;  // light colours may exceed 1
            }
            const std::string id = PlaceLabel(LabelOf(p), p.name, kMinTripleWidth);
            if (ImGui::ColorEdit3(id.c_str(), c, flags)) {
                value = ParamValue::Triple(c[0], c[1], c[2]);
                return true;
            }
            return false;
        }
        case ParamKind::Position:
        case ParamKind::Direction:
            break;
    }
    double v[3] = {value.v[0], value.v[1], value.v[2]};
    const std::string id = PlaceLabel(LabelOf(p), p.name, kMinTripleWidth);
    const std::string format = NumberFormat(p);
    if (ImGui::DragScalarN(id.c_str(), ImGuiDataType_Double, v, 3, static_cast<float>(p.step),
                           &p.min, &p.max, format.c_str(), ImGuiSliderFlags_AlwaysClamp)) {
        value = ParamValue::Triple(v[0], v[1], v[2]);
        return true;
    }
    return false;
}

void DrawEntry(int index)
{
    const ParamInfo& p = ParameterAt(index);
    ParamValue value = ParameterValueAt(index);
    if (EditValue(p, value)) {
        // A value the table refuses (a zero direction) leaves it as it was.
        std::string reason;
        SetParameter(p.name, value, reason);
    }
}

void DrawFolder(const std::string& folder)
{
    // Lights and Materials have one sub-folder per light and material.
    const bool nested = folder == "Lights" || folder == "Materials";
    std::string group;
    bool groupOpen = true;
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        if (p.folder != folder) {
            continue;
        }
        if (nested && p.group != group) {
            if (!group.empty() && groupOpen) {
                ImGui::TreePop();
            }
            group = p.group;
            groupOpen = ImGui::TreeNode(group.c_str());
        }
        if (groupOpen) {
            DrawEntry(i);
        }
    }
    if (nested && !group.empty() && groupOpen) {
        ImGui::TreePop();
    }
}

// The presets as buttons, wrapping onto a new line where the row is full.
void DrawPresetRow()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (int i = 0; i < NumPresets(); i++) {
        const std::string& name = PresetAt(i).name;
        if (i > 0) {
            const float width = ImGui::CalcTextSize(name.c_str()).x + 2 * style.FramePadding.x;
            const float next = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
            if (next <= right) {
                ImGui::SameLine();
            }
        }
        if (ImGui::Button(name.c_str())) {
            std::vector<std::string> refused;
            presetRefusals.clear();
            if (!ApplyPreset(PresetAt(i), refused)) {
                for (const std::string& reason : refused) {
                    presetRefusals += (presetRefusals.empty() ? "" : "\n") + reason;
                }
            }
        }
    }
    if (!presetRefusals.empty()) {
        ImGui::TextWrapped("Not set: %s", presetRefusals.c_str());
    }
}

// What the panel may cover: it stands left of the window's centre, and
// where the window is too narrow for that, above it.
float PanelMaxHeight(const ImVec2& display, float statusHeight)
{
    const float belowTop = display.y - kPanelTop - statusHeight - kMargin;
    if (display.x / 2.0f >= kPanelLeft + kPanelWidth) {
        return belowTop;
    }
    return std::fmin(belowTop, display.y / 2.0f - kPanelTop - kMargin);
}

// The table's Views folder stands inside View, as a folder of its own:
// the panel keeps its height at the start, with View closed.
void DrawViewsFolder()
{
    if (ImGui::TreeNode("Views")) {
        DrawFolder("Views");
        DrawProbeAndDifference();
        ImGui::TreePop();
    }
}

void DrawPanelWindow(float statusHeight)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float maxHeight = std::fmax(PanelMaxHeight(display, statusHeight), 60.0f);
    ImGui::SetNextWindowPos(ImVec2(kPanelLeft, kPanelTop), ImGuiCond_Always);
    // Height 0: fitted to what is open, every frame, up to the limit.
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kPanelWidth, 0.0f), ImVec2(kPanelWidth, maxHeight));
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Parameters", nullptr, flags)) {
        DrawPresetRow();
        for (const char* folder : kFolders) {
            const ImGuiTreeNodeFlags open =
                std::string(folder) == "Shading" ? ImGuiTreeNodeFlags_DefaultOpen : 0;
            if (ImGui::CollapsingHeader(folder, open)) {
                DrawFolder(folder);
                if (std::string(folder) == "View") {
                    DrawViewsFolder();
                }
            }
        }
        ImGui::Separator();
        if (ImGui::Button("Save picture")) {
            RequestPictureSave();
        }
        ImGui::SameLine();
        if (ImGui::Button("Reset all")) {
            ResetParameters();
        }
    }
    panelMin = ImGui::GetWindowPos();
    panelMax = ImVec2(panelMin.x + ImGui::GetWindowSize().x, panelMin.y + ImGui::GetWindowSize().y);
    ImGui::End();
}

// The state in one line at the window's bottom edge, and above it the
// note of a failed build while there is one. Returns its height.
float DrawStatusLine()
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const std::string note = BuildNoteText();
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::SetNextWindowPos(ImVec2(0.0f, display.y), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    float height = 0.0f;
    if (ImGui::Begin("Status", nullptr, flags)) {
        if (!note.empty()) {
            ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.45f, 1.0f), "%s", note.c_str());
        }
        ImGui::TextUnformatted(StatusText().c_str());
        height = ImGui::GetWindowSize().y;
    }
    ImGui::End();
    return height;
}

bool CursorOverPanel()
{
    if (panelWindow == nullptr) {
        return false;
    }
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(panelWindow, &x, &y);
    return x >= panelMin.x && x < panelMax.x && y >= panelMin.y && y < panelMax.y;
}

}  // namespace

bool StartPanel(GLFWwindow* window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 130");
    panelWindow = window;
    started = true;
    return true;
}

void DrawPanel()
{
    if (!started) {
        return;
    }
    // A window fitted to its contents is measured in a frame it does not
    // show: the very first is made and dropped, so the first drawn frame
    // already has the panel and its status line.
    for (bool measuring = !measured;; measuring = false) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        DrawPanelWindow(DrawStatusLine());
        DrawSplitLabels();
        if (!measuring) {
            break;
        }
        ImGui::EndFrame();
    }
    measured = true;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool PanelWantsKeyboard()
{
    return started && ImGui::GetIO().WantCaptureKeyboard;
}

bool PanelWantsMouse()
{
    // ImGui's own answer follows the cursor of its last frame; the panel's
    // box answers for a cursor that moved onto it since.
    return started && (ImGui::GetIO().WantCaptureMouse || CursorOverPanel());
}

void EndPanel()
{
    if (!started) {
        return;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    panelWindow = nullptr;
    measured = false;
    started = false;
}
