# Writes the static site: SITE_DIR emptied, then every file of FILES (each
# under FROM_DIR) copied to the same relative place in it. Run as
#   cmake -DFROM_DIR=... -DSITE_DIR=... -DFILES="a;b" -P WriteSite.cmake
# A fresh folder each time, so a file the page no longer loads does not
# linger in it.
file(REMOVE_RECURSE "${SITE_DIR}")
file(MAKE_DIRECTORY "${SITE_DIR}")
foreach(source IN LISTS FILES)
  file(RELATIVE_PATH relative "${FROM_DIR}" "${source}")
  if(relative MATCHES "^\\.\\./")
    message(FATAL_ERROR "site file ${source} is not under ${FROM_DIR}")
  endif()
  get_filename_component(folder "${SITE_DIR}/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${source}" "${SITE_DIR}/${relative}")
endforeach()
