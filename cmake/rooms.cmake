# A room is one folder of src/ and one object library, tq4_<name>.
#
#   add_room(<name> [USES <room>...])
#
# Its files may include the public headers, their own room and the rooms named after USES. The build fails otherwise.
function(add_room name)
  cmake_parse_arguments(ROOM "" "" "USES" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${name}/*.cpp ${name}/*.h)
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "/src/platform/posix/")
  else()
    list(FILTER files EXCLUDE REGEX "/src/platform/win32/")
  endif()

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes)
  string(JOIN "|" allowed tq4 ${name} ${ROOM_USES})
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR}/${name} -DALLOWED=${allowed} -P
            ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Checking the includes of ${name}/"
    VERBATIM)

  add_library(tq4_${name} OBJECT ${files} ${stamp})
  set_target_properties(tq4_${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(tq4_${name} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
endfunction()
