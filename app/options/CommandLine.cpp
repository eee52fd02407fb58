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
        } else if (std::strcmp(argv[i], "--lesson") == 0) {
            options.lesson = true;
            if (i + 1 < argc) {
                options.lessonName = argv[++i];
            }
        } else if (std::strcmp(argv[i], "--restart") == 0) {
            options.restart = true;
        }
    }
    return options;
}
