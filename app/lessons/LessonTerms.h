// The lighting term that differs at one pixel of a failed check: the
// learner's programs and the reference programs draw the scene with each of
// the emissive, ambient, diffuse and specular switches alone, and the two
// colours of that pixel are compared term by term. The learner's term is
// measured from what their own code draws, never guessed from the text.
// Attenuation, the spot factor and Fresnel show in the term they multiply.
#pragma once

#include <string>

#include "app/programs/QuietPrograms.h"

struct LessonTermDifference {
    bool found = false;  // false: no single term differs there beyond the tolerance
    std::string term;    // "emissive", "ambient", "diffuse" or "specular"
    // The term's value at the pixel (0..1), in the colour channel where the
    // two differ most.
    double yours = 0.0;
    double model = 0.0;
};

// Measures the terms that are switched on now at pixel (x, glY) of the
// viewport (GL's rows, from the bottom) with the Gouraud or the Phong
// program of each pair, and names the one that differs most. The four
// switches are what they were afterwards (their change reaches GL at the
// next frame).
LessonTermDifference MeasureDifferingTerm(const LessonProgramPair& learner,
                                          const LessonProgramPair& reference, bool gouraud, int x,
                                          int glY);
