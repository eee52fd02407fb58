// Reading main's arguments into the demo's options.
#include "app/options/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One whole number of at most nine digits at `text`; `end` after it.
bool ParseCoordinate(const char* text, const char*& end, int& value)
{
    int digits = 0;
    long result = 0;
    for (end = text; *end >= '0' && *end <= '9'; end++) {
        // The tenth digit fails, so the largest result is 999999999, which fits a 32-bit int.
        if (++digits > 9) {
            return false;
        }
        result = result * 10 + (*end - '0');
    }
    value = static_cast<int>(result);
    // Having no digits is a failure, which is how an empty half or a minus sign is refused.
    return digits > 0;
}

void ReadProbePixel(const char* text, CommandLine& options)
{
    // Null means --probe ended the command line; it is reported like a malformed pixel, with empty
    // quotes.
    if (text != nullptr && ParsePixel(text, options.probeX, options.probeY)) {
        options.probe = true;
        return;
    }
    fprintf(stderr,
            "glintara: --probe wants a pixel X,Y of two whole numbers, counted from "
            "the top left of the drawing buffer, not \"%s\": no probe.\n",
            text != nullptr ? text : "");
    fflush(stderr);
}

}  // namespace

bool ParsePixel(const char* text, int& x, int& y)
{
    const char* end = nullptr;
    // Both halves go into locals first, so x and y keep their values when either one fails.
    int px = 0;
    int py = 0;
    if (!ParseCoordinate(text, end, px) || *end != ',') {
        return false;
    }
    // In "12,34" `end` stands at the comma, so the second number starts one past it and must run
    // to the terminator; "12,34x" fails.
    if (!ParseCoordinate(end + 1, end, py) || *end != '\0') {
        return false;
    }
    x = px;
    y = py;
    return true;
}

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
                // The next argument is taken whatever it is, and the loop then passes over it: in
                // "--lesson --split" the name is "--split" and no split is set.
                options.lessonName = argv[++i];
            }
        } else if (std::strcmp(argv[i], "--restart") == 0) {
            options.restart = true;
        } else if (std::strcmp(argv[i], "--split") == 0) {
            // The split and the difference view exclude each other: the
            // later option wins.
            options.split = true;
            options.difference = false;
        } else if (std::strcmp(argv[i], "--difference") == 0) {
            options.difference = true;
            options.split = false;
        } else if (std::strcmp(argv[i], "--probe") == 0) {
            ReadProbePixel(i + 1 < argc ? argv[++i] : nullptr, options);
        } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            // Reached only when a folder follows; a --pictures that ends the command line is
            // ignored like an unknown option.
            options.pictures = argv[++i];
        }
    }
    return options;
}
