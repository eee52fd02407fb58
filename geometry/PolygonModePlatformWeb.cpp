// WebGL 2: outlines through WEBGL_polygon_mode where the browser has it,
// else through the outline fallback.
#include <emscripten.h>

#include "geometry/OutlineFallback.h"
#include "geometry/PolygonModePlatform.h"

// clang-format off
EM_JS(void, PolygonModeThroughExtension, (int outlines), {
    var ext = GLctx.getExtension('WEBGL_polygon_mode');
    ext.polygonModeWEBGL(0x0408 /* FRONT_AND_BACK */, outlines ? ext.LINE_WEBGL : ext.FILL_WEBGL);
});
// clang-format on

void SetPolygonOutlines(bool outlines)
{
    SetOutlineFallbackOn(outlines);
    if (!OutlineFallbackNeeded()) {
        PolygonModeThroughExtension(outlines ? 1 : 0);
    }
}

void SetOutlinePositionLocation(GLuint location)
{
    SetOutlineFallbackPositionLocation(location);
}

void NoteOutlineModelview(const float columns[16])
{
    SetOutlineFallbackModelview(columns);
}
