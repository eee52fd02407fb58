// The parameter panel with Dear ImGui (Debian's libimgui-dev, whose
// library carries the GLFW and OpenGL 3 back ends): one fixed window at
// the demo window's top left, a folder per table folder with Shading open
// and S its first item, a widget per parameter made from its kind and
// range, and "Reset all" at the end. The panel holds no values: each frame
// it shows what the table holds, so a key press shows at once, and every
// change goes through the table's checked set.
//
// Nothing is written to disk (no imgui.ini, no log), and the back end puts
// back the GL state it changes once it has drawn.
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <string>

#include "app/params/PanelPlatform.h"
#include "app/params/Parameters.h"

namespace {

constexpr float kPanelLeft = 10.0f;
constexpr float kPanelTop = 10.0f;
constexpr float kPanelWidth = 320.0f;
constexpr float kPanelHeight = 420.0f;

const char* const kFolders[] = {"Shading", "Lights", "Materials", "View"};

bool started = false;

// "lights[0]" of "lights[0].diffuse": the sub-folder of Lights and
// Materials an entry stands in.
std::string GroupOf(const std::string& name)
{
    return name.substr(0, name.rfind('.'));
}

const char* NumberFormat(const ParamInfo& p)
{
    if (p.kind == ParamKind::Angle) {
        return "%.2f deg";
    }
    return p.step < 0.001 ? "%.6f" : (p.step < 0.1 ? "%.3f" : "%.1f");
}

// The widget of one entry; true with the new value when it was changed.
bool EditValue(const ParamInfo& p, ParamValue& value)
{
    const std::string id = p.label + "##" + p.name;
    switch (p.kind) {
        case ParamKind::Toggle: {
            bool on = value.IsOn();
            if (ImGui::Checkbox(id.c_str(), &on)) {
                value = ParamValue::Flag(on);
                return true;
            }
            return false;
        }
        case ParamKind::Integer: {
            int n = static_cast<int>(value.v[0]);
            if (ImGui::SliderInt(id.c_str(), &n, static_cast<int>(p.min), static_cast<int>(p.max),
                                 "%d", ImGuiSliderFlags_AlwaysClamp)) {
                value = ParamValue::Scalar(n);
                return true;
            }
            return false;
        }
        case ParamKind::Number:
        case ParamKind::Angle: {
            double x = value.v[0];
            ImGuiSliderFlags flags = ImGuiSliderFlags_AlwaysClamp;
            if (p.logarithmic) {
                flags |= ImGuiSliderFlags_Logarithmic;
            }
            // The slider's ends, not the range: ImGui takes at most half
            // the doubles' range, and the animation step's range is all of it.
            if (ImGui::SliderScalar(id.c_str(), ImGuiDataType_Double, &x, &p.displayMin,
                                    &p.displayMax, NumberFormat(p), flags)) {
                value = ParamValue::Scalar(x);
                return true;
            }
            return false;
        }
        case ParamKind::Colour: {
            float c[3] = {static_cast<float>(value.v[0]), static_cast<float>(value.v[1]),
                          static_cast<float>(value.v[2])};
            ImGuiColorEditFlags flags = ImGuiColorEditFlags_Float;
            if (p.max > 1.0) {
                flags |= ImGuiColorEditFlags_HDR;  // light colours may exceed 1
            }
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
    if (ImGui::DragScalarN(id.c_str(), ImGuiDataType_Double, v, 3, static_cast<float>(p.step),
                           &p.min, &p.max, "%.2f", ImGuiSliderFlags_AlwaysClamp)) {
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
        if (nested && GroupOf(p.name) != group) {
            if (!group.empty() && groupOpen) {
                ImGui::TreePop();
            }
            group = GroupOf(p.name);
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

void DrawPanelWindow()
{
    ImGui::SetNextWindowPos(ImVec2(kPanelLeft, kPanelTop), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, kPanelHeight), ImGuiCond_Always);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Parameters", nullptr, flags)) {
        ImGui::PushItemWidth(-150.0f);
        for (const char* folder : kFolders) {
            const ImGuiTreeNodeFlags open =
                std::string(folder) == "Shading" ? ImGuiTreeNodeFlags_DefaultOpen : 0;
            if (ImGui::CollapsingHeader(folder, open)) {
                DrawFolder(folder);
            }
        }
        ImGui::PopItemWidth();
        ImGui::Separator();
        if (ImGui::Button("Reset all")) {
            ResetParameters();
        }
    }
    ImGui::End();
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
    started = true;
    return true;
}

void DrawPanel()
{
    if (!started) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    DrawPanelWindow();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool PanelWantsKeyboard()
{
    return started && ImGui::GetIO().WantCaptureKeyboard;
}

bool PanelWantsMouse()
{
    return started && ImGui::GetIO().WantCaptureMouse;
}

void EndPanel()
{
    if (!started) {
        return;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    started = false;
}
