// Entry point of the Glintara demo; app/options/CommandLine.h reads its arguments.
#include <cstdio>

#include "app/Demo.h"
#include "app/options/CommandLine.h"

int main(int argc, char** argv)
{
    // Line by line whatever standard output is attached to: piped to tee or
    // written to a file, each line still arrives when it is printed, not at
    // the next reload that happens to fill or flush the buffer.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    return RunGlintara(ParseCommandLine(argc, argv));
}
