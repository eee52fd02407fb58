// "Save picture": the frame as drawn, before any panel is drawn over it,
// as a numbered PNG (glintara-0001.png, glintara-0002.png, ...) in the
// pictures folder (--pictures DIR, the working directory by default).
#pragma once

#include <string>

// The folder pictures go to; "" is the working directory.
void SetPictureFolder(const std::string& folder);

// Asks for the next frame's picture (the panel's button).
void RequestPictureSave();

// When a save was asked for: reads the framebuffer of `width` by `height`
// pixels as drawn so far and writes it to the first free number's file.
// Prints "Picture saved: PATH" on standard output, or, when the file
// cannot be written, "Save picture: cannot write PATH: REASON" on
// standard error; the demo goes on either way. Needs the GL context.
void SavePictureIfRequested(int width, int height);

// The path the next save would write: the first glintara-NNNN.png of the
// folder that does not exist yet.
std::string NextPicturePath();
