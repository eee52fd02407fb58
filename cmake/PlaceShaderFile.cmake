# Run at every desktop build (cmake -P) with SOURCE, the repository's
# data/Vantrel.glsl, and TARGET, the Vantrel.glsl beside the demo binary.
#
# TARGET is made a symbolic link to SOURCE, so the demo started beside its
# binary reads the repository's own file, and an edit of it is what runs
# there. Nothing here ever writes over a file that holds anything but
# SOURCE's text: where no link can be made, a missing TARGET becomes a
# copy, and a copy that differs from SOURCE is kept and warned about.

if(NOT SOURCE OR NOT TARGET)
  message(FATAL_ERROR "PlaceShaderFile.cmake needs -DSOURCE=... and -DTARGET=...")
endif()

if(IS_SYMLINK "${TARGET}")
  # A link made by an earlier build, or one of the user's own: kept.
  return()
endif()

if(EXISTS "${TARGET}")
  file(SHA256 "${SOURCE}" source_hash)
  file(SHA256 "${TARGET}" target_hash)
  if(NOT source_hash STREQUAL target_hash)
    message(WARNING "${TARGET} differs from ${SOURCE} and is left as it is: "
                    "the demo started beside its binary reads it, not ${SOURCE}. "
                    "Delete it to have the build link it to ${SOURCE}.")
    return()
  endif()
  # The same text (a copy of an older build): the link takes its place and
  # loses nothing.
  file(REMOVE "${TARGET}")
endif()

file(CREATE_LINK "${SOURCE}" "${TARGET}" RESULT link_result SYMBOLIC)
if(NOT link_result STREQUAL "0")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
  message(STATUS "No symbolic link could be made (${link_result}): ${TARGET} is a copy of "
                 "${SOURCE}; edits of either one do not reach the other.")
endif()
