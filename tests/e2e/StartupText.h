// What the demo prints on standard output when it starts: the four driver
// lines as this display's driver and GLEW report them, thirty hyphens and
// the sixteen help lines.
#pragma once

#include <string>

// Needs the test's own GL context (made here when there is none yet);
// empty when no context can be had.
std::string ExpectedStartupText();
