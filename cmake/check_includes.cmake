# Fails when a file below FOLDER includes a project header from a room that is not among ALLOWED (a|b|c).
file(GLOB_RECURSE files ${FOLDER}/*.cpp ${FOLDER}/*.h)
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^#include \"")
  list(FILTER includes EXCLUDE REGEX "^#include \"(${ALLOWED})/")
  if(includes)
    message(SEND_ERROR "${file} may include only from ${ALLOWED}: ${includes}")
  endif()
endforeach()
