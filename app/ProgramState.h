// What the application hands each lighting program beyond its build: the
// projection of the current framebuffer, and which model-view location
// the frame's draws use. The set-up, the resize handler, the program key
// and a reload all go through these, so a program gets the same state
// however it came to draw. (The block bindings come with the build.)
#pragma once

// Sends projMatrix to `program` through `projectionMatrixLoc`, leaving it
// current. A name that is no program (a build that failed) is skipped
// without a GL call that could fail.
void SendProjection(unsigned int program, int projectionMatrixLoc);

// activeModelviewLoc := the model-view location of the selected program.
void SelectActiveModelviewLoc();
