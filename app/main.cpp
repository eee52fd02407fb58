// Entry point of the Glintara demo; the demo takes no arguments.
#include "app/Demo.h"

int main()
{
    return RunGlintara();
}
