// Pi and the whole turn, written once for every angle the demo computes:
// in double for the view and the model-view rotations, and rounded once to
// float for the mesh arithmetic, whose vertex values must come out the same
// bits in every build (float(pi) is 3.1415927f, float(2 pi) 6.2831855f).
#pragma once

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr float kPiF = static_cast<float>(kPi);
inline constexpr float kTwoPiF = static_cast<float>(kTwoPi);
