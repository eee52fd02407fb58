# Platform places: a file NAME.h with NAMEDesktop.cpp for the desktop build
# and NAMEWeb.cpp for the web build (emscripten).
function(glintara_platform_source target name)
  if(EMSCRIPTEN)
    target_sources(${target} PRIVATE ${name}.h ${name}Web.cpp)
  else()
    target_sources(${target} PRIVATE ${name}.h ${name}Desktop.cpp)
  endif()
endfunction()
