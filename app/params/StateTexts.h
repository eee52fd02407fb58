// Short texts of the demo's state, for a person watching the picture:
// what a key just changed ("Phong", "outlines", "specular off"), the
// one-line status of the desktop panel, and the note on a build that
// failed. Defined here once; the page reads them through
// ParametersWeb.cpp, the desktop panel draws them.
#pragma once

#include <string>

// What the key (a GLFW key code) changed, read from the state after the
// key acted; "" for a key that changes nothing worth a word.
std::string KeyChangeText(int key, bool shift);

// "Phong, filled, mesh 40, specular off": the program, the polygons, the
// mesh resolution and every lighting term that is off.
std::string StatusText();

// "" while the latest build has no error; otherwise what the picture
// shows: "showing the last working programs: N problems", or "no working
// program: N problems". The same words as the page's overlay.
std::string BuildNoteText();
