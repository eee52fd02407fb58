// Reading main's arguments into the demo's options.
#include "app/options/CommandLine.h"

#include <cstring>

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine options;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--file-lines") == 0) {
            options.fileLines = true;
        } else if (std::strcmp(argv[i], "--panel") == 0) {
            options.panel = true;
        } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            options.pictures = argv[++i];
        }
    }
    return options;
}
