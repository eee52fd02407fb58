// Entry point of the Glintara demo; app/CommandLine.h reads its arguments.
#include "app/CommandLine.h"
#include "app/Demo.h"

int main(int argc, char** argv)
{
    return RunGlintara(ParseCommandLine(argc, argv));
}
