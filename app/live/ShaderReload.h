// Live editing of Vantrel.glsl: a new text of the file rebuilds the
// lighting programs while the demo runs, and everything the keys set
// carries over to the programs that draw afterwards.
//
// The desktop demo calls these from its file watch; any other front end
// that holds the file's text (an editor in a web page) calls
// ReloadShaderText with the whole text and gets the same messages.
#pragma once

#include <string>

// Rebuilds both programs from `fileText`, the whole text of Vantrel.glsl,
// keeping the previous version of a program whose new build fails. New
// programs get the projection of the current framebuffer size, the
// model-view location the frame uses and, when the buffer's layout
// changed, every record uploaded again. Prints the loader, compile, link
// and layout messages of the build, then one of the four reload lines.
// Needs the demo's GL context current and its scene set up.
void ReloadShaderText(const std::string& fileText);

// "Vantrel.glsl cannot be read: the current programs are kept."
void ReportShaderFileUnreadable();
