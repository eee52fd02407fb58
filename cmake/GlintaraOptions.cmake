# Compiler settings shared by every Glintara target.
#
# Warnings are errors; -Wshadow among them, since a parameter or local that
# hides a field of the same name leaves a reader guessing which one a line
# means. Floating-point contraction stays off so that mesh vertices and
# matrices are the same bit for bit on every build, and assertions stay on
# in every build type: they guard programming errors and cost nothing
# measurable.

option(GLINTARA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

foreach(flags_var CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO
                  CMAKE_C_FLAGS_RELEASE CMAKE_C_FLAGS_RELWITHDEBINFO)
  string(REPLACE "-DNDEBUG" "" ${flags_var} "${${flags_var}}")
endforeach()

if(GLINTARA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every include names its layer ("lighting/PhongPrograms.h"), so the one
# include folder of every target is the repository's root.
function(glintara_target_settings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Werror -ffp-contract=off)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
