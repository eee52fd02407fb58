// The scene's lighting records and where their values come from: the
// start values of the global settings, the four lights and the four
// materials, the lights' world places, and PlaceLights. (The records
// themselves are application state, app/AppState.h.)
#pragma once

#include <functional>

#include "math/LinearR4.h"

// World positions of the point lights 0 to 2, where their markers stand,
// and the spotlight's world position and direction: PlaceLights maps them
// to eye coordinates. They start at the scene's fixed places; the
// parameter table may move them.
extern Vec3d lightWorldPositions[3];
extern Vec3d spotWorldPosition;
extern Vec3d spotWorldDirection;

// The fields set-up gives the global settings: the global ambient colour,
// four lights, the halfway choice from halfwayOn.
void SetStartGlobalSettings();
// The lights' flags, colours and spot settings as set-up gives them.
void SetLightStartFields();
// The four materials as the scene starts them, the surface's Fresnel flag
// from fresnelOn. At set-up and reset only: afterwards the materials are
// the parameter table's to change, and key F copies fresnelOn alone.
void SetMaterials();
// Recomputes the lights' eye-space places (and the spotlight's direction)
// from viewMatrix and uploads all four lights.
void PlaceLights();

// The CPU side of a freshly started demo: every variable of the
// application state at its initial value, the world places at their
// start, the view matrix, and the records as set-up fills them. No GL.
void PutSceneStateToStart();
// Calls `read` while the state (CPU side only) is as a freshly started
// demo holds it, then puts the running state back untouched: how the
// parameter table learns its start values without writing them again.
void ReadInStartState(const std::function<void()>& read);
