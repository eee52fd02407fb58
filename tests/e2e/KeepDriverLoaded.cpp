// Finds the sanitizer runtime and the GL driver among this process's own
// mappings: the demo of the same build loads the same ones.
#include "KeepDriverLoaded.h"

#include <fstream>

namespace {

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::vector<std::string> KeepDriverLoadedEnv()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::string runtime;
    std::string driver;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::string path = line.substr(slash);
        const std::string name = path.substr(path.rfind('/') + 1);
        if (runtime.empty() && name.compare(0, 9, "libasan.s") == 0) {
            runtime = path;
        }
        if (driver.empty() && EndsWith(name, "_dri.so")) {
            driver = path;
        }
    }
    if (runtime.empty() || driver.empty()) {
        return {};
    }
    return {"LD_PRELOAD=" + runtime + ":" + driver};
}
