// Entry point of the Glintara demo. It takes one option, --file-lines:
// shader errors are then also listed at lines of Vantrel.glsl, in the form
// editors jump to. Other arguments are ignored.
#include <cstdio>
#include <cstring>

#include "app/Demo.h"

int main(int argc, char** argv)
{
    // Line by line whatever standard output is attached to: piped to tee or
    // written to a file, each line still arrives when it is printed, not at
    // the next reload that happens to fill or flush the buffer.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    bool fileLines = false;
    for (int i = 1; i < argc; i++) {
        fileLines = fileLines || std::strcmp(argv[i], "--file-lines") == 0;
    }
    return RunGlintara(fileLines);
}
