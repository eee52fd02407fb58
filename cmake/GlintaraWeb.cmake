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

set(GLINTARA_WEB_LINK_OPTIONS
  "-sFORCE_FILESYSTEM=1"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,addRunDependency,removeRunDependency]"
  # The page's script defines Module; the demo runs once the fetch is done.
  "-sINVOKE_RUN=1")
