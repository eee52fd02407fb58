// The views' part of the ImGui panel. It holds no values: each frame it
// shows the probe's last answer and the difference view's last count as
// app/views/ keeps them.
#include <imgui.h>

#include <string>

#include "app/params/PanelViews.h"
#include "app/views/DifferenceView.h"
#include "app/views/SplitView.h"
#include "app/views/Views.h"

namespace {

constexpr float kLabelTop = 8.0f;
constexpr float kLabelGap = 8.0f;

// Adds one table row with the name left and the value right. It needs an open two-column table, so
// it is called only between BeginTable and EndTable.
void Row(const char* name, const Vec3d& v)
{
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(name);
    ImGui::TableNextColumn();
    ImGui::Text("%.4f %.4f %.4f", v.x, v.y, v.z);
}

void Row(const char* name, double x)
{
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(name);
    ImGui::TableNextColumn();
    ImGui::Text("%.5f", x);
}

// Light numbers start at 0 in the terms and at 1 on screen, as in the Lights folder: t.light 2 is
// titled "Light 3". The title's row leaves its second column empty.
void LightRows(const LightTerms& t)
{
    const std::string title = "Light " + std::to_string(t.light + 1);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextDisabled("%s", title.c_str());
    Row("  N.L", t.nDotL);
    Row("  attenuation", t.attenuation);
    Row("  spot", t.spot);
    Row("  ambient", t.ambient);
    Row("  diffuse", t.diffuse);
    Row("  specular", t.specular);
}

// Without an answer it shows either the reason or, when there is none, how to probe, and draws no
// table.
void ProbeTable(const ProbeResult& r)
{
    if (!r.answered) {
        if (!r.problem.empty()) {
            ImGui::TextWrapped("Probe: %s.", r.problem.c_str());
        } else {
            ImGui::TextWrapped("Alt+click a pixel (or click it in probe mode) to probe it.");
        }
        return;
    }
    ImGui::Text("Pixel %d,%d (%s): %s", r.x, r.y, r.gouraud ? "Gouraud" : "Phong",
                ProbeObjectName(r).c_str());
    // ImGui asks for EndTable only when BeginTable returned true, so both the rows and EndTable
    // stay inside this branch.
    if (ImGui::BeginTable("probe", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        // A pixel that shows no object has no lighting terms to list; it gets just the drawn
        // colour and the difference below.
        if (r.object != ProbeObject::kNone) {
            if (r.degenerateNormal) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted("normal: degenerate (zero length)");
            }
            for (int i = 0; i < r.terms.numLights; i++) {
                LightRows(r.terms.lights[i]);
            }
            Row("emissive", r.terms.emissive);
            Row("global ambient", r.terms.globalAmbient);
            Row("model colour", r.terms.clamped);
        }
        Row("drawn colour", r.drawn);
        Row("difference /255", r.difference);
        ImGui::EndTable();
    }
    if (r.gouraud && r.object != ProbeObject::kNone) {
        ImGui::TextWrapped(
            "The Gouraud program lit the vertices and interpolated their colours across each "
            "triangle: a difference from the model is the lesson, not a fault.");
    }
}

void DifferenceLine()
{
    const DifferenceCount count = LastDifferenceCount();
    if (count.reference == ReferenceState::kFailed) {
        ImGui::TextWrapped(
            "The shader file did not build at start-up: there is no reference to compare with.");
        return;
    }
    // The test on the total avoids a division by zero while nothing is counted. 1200 of 480000
    // pixels give 0.25.
    const double share =
        count.total > 0 ? 100.0 * static_cast<double>(count.pixels) / count.total : 0.0;
    ImGui::TextWrapped("Pixels differing by more than 2/255: %ld of %ld (%.2f%%)", count.pixels,
                       count.total, share);
}

}  // namespace

void DrawProbeAndDifference()
{
    if (viewsState.difference) {
        DifferenceLine();
    }
    // Drawn whether or not probe mode is on, since Alt+click probes in either case.
    ProbeTable(LastProbeAnswer());
}

// Must run between ImGui's NewFrame and Render, as DrawPanel does, because the text goes into that
// frame's draw list.
void DrawSplitLabels()
{
    if (!viewsState.split) {
        return;
    }
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The divider is a fraction of the width: 0.5 on an 800-wide display puts it at 400, so the
    // left label ends at 392 and the right one starts at 408.
    const float divide = static_cast<float>(viewsState.divider) * display.x;
    // The foreground list needs no window of its own and is drawn over all ImGui windows.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const char* left = "Gouraud: per vertex";
    const char* right = "Phong: per fragment";
    const float leftWidth = ImGui::CalcTextSize(left).x;
    const ImU32 colour = IM_COL32(255, 255, 255, 230);
    // AddText takes the text's top left corner, so the label's width is subtracted to make it end
    // at the gap.
    list->AddText(ImVec2(divide - kLabelGap - leftWidth, kLabelTop), colour, left);
    list->AddText(ImVec2(divide + kLabelGap, kLabelTop), colour, right);
}
