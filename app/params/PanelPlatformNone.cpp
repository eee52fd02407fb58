// A build without Dear ImGui: the demo runs as without --panel and says
// why there is no panel.
#include <cstdio>

#include "app/params/PanelPlatform.h"

bool StartPanel(GLFWwindow* /*window*/)
{
    std::fputs(
        "--panel: this build of Glintara has no panel (Dear ImGui was not found when it "
        "was built).\n",
        stderr);
    std::fflush(stderr);
    return false;
}

void DrawPanel()
{
}

bool PanelWantsKeyboard()
{
    return false;
}

bool PanelWantsMouse()
{
    return false;
}

void EndPanel()
{
}
