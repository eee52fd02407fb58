// The name of the shader source file both lighting programs are built
// from, as the demo opens it in its working directory, watches it, names
// it in file lines of shader errors and hands its records to the page.
#pragma once

inline constexpr char kShaderFileName[] = "Vantrel.glsl";
