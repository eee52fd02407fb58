// Entry point of the Glintara demo; the demo takes no arguments.
#include "Demo.h"

int main()
{
    return RunGlintara();
}
