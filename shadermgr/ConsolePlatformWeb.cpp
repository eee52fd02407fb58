// The page's console is told when the lines it is handed are lines of
// build records (emscripten hands each flushed line over at once, so the
// lines between the two calls are exactly the printer's). A page that
// gave no recordLines option hears nothing.
#include <emscripten.h>

#include "shadermgr/ConsolePlatform.h"

namespace {

// clang-format off
EM_JS(void, glintara_mark_record_lines, (int printing), {
    if (typeof Module['recordLines'] === 'function') {
        Module['recordLines'](printing !== 0);
    }
});
// clang-format on

}  // namespace

namespace GlShaderMgr {

void MarkRecordLines(bool printing)
{
    glintara_mark_record_lines(printing ? 1 : 0);
}

}  // namespace GlShaderMgr
