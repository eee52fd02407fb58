// The views' entry points for the web page: the probe of a pixel and the
// difference view's count, both as JSON text that stays valid until the
// next call of the same function. The views themselves are switched
// through the parameter table (glintara_param_set "views.split", ...).
//
// Part of the web build only, linked straight into the demo like the
// parameter table's entry points.
#include <emscripten.h>

#include <string>

#include "app/views/DifferenceView.h"
#include "app/views/ProbeJson.h"
#include "app/views/ReferencePrograms.h"
#include "app/views/Views.h"

namespace {

std::string probeText;
std::string differenceText;

}  // namespace

extern "C" {

// The probe's JSON of drawing-buffer pixel (x, y), from the top left, as
// --probe prints it (with the difference view's count while it is on).
// The frame is drawn again at once with the animation held, so the answer
// is the picture the page shows; the table's probed pixel stays.
EMSCRIPTEN_KEEPALIVE const char* glintara_probe(int x, int y)
{
    probeText = ProbeJsonText(ProbeNow(x, y));
    return probeText.c_str();
}

// {"pixels":N,"share":S,"total":T,"reference":"built"|"failed"|"not needed"}
// of the last difference frame.
EMSCRIPTEN_KEEPALIVE const char* glintara_difference_json()
{
    differenceText = DifferenceJsonText();
    return differenceText.c_str();
}

// The served file's text as the difference view's reference, for a page
// that started the demo from other bytes (a kept edit): by default the
// reference is the text the demo started from.
EMSCRIPTEN_KEEPALIVE void glintara_set_reference_text(const char* text)
{
    SetStartupShaderText(text != nullptr ? text : "");
}
}
