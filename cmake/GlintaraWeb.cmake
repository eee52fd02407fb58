# The web build (emcmake cmake ...): emscripten's own GLFW 3, its GLEW
# emulation and WebGL 2 stand in for the desktop libraries under the same
# target names, so the subsystem folders link them unchanged.
#
# FULL_ES3 brings glMapBufferRange; the file system lets the page hand the
# fetched shader file to the loader's fopen.

foreach(target glfw GLEW::GLEW OpenGL::GL)
  add_library(${target} INTERFACE IMPORTED)
endforeach()
set_property(TARGET glfw PROPERTY INTERFACE_LINK_OPTIONS "-sUSE_GLFW=3")
set_property(TARGET OpenGL::GL PROPERTY INTERFACE_LINK_OPTIONS
  "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2" "-sFULL_ES3=1")

# glintara.js is an ES module whose default export, createGlintara(options),
# starts one demo on the canvas and with the print/printErr the page hands
# it; nothing of the demo lands on window. The demo runs once the page's
# fetch of the shader file is done (a run dependency of the page's).
set(GLINTARA_WEB_LINK_OPTIONS
  "-sMODULARIZE=1"
  "-sEXPORT_ES6=1"
  "-sEXPORT_NAME=createGlintara"
  "-sENVIRONMENT=web"
  "-sFORCE_FILESYSTEM=1"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString,addRunDependency,removeRunDependency]"
  "-sINVOKE_RUN=1")
