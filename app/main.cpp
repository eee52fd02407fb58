// Entry point of the Glintara demo. It takes one option, --file-lines:
// shader errors are then also listed at lines of Vantrel.glsl, in the form
// editors jump to. Other arguments are ignored.
#include <cstring>

#include "app/Demo.h"

int main(int argc, char** argv)
{
    bool fileLines = false;
    for (int i = 1; i < argc; i++) {
        fileLines = fileLines || std::strcmp(argv[i], "--file-lines") == 0;
    }
    return RunGlintara(fileLines);
}
