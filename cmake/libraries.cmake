include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# add_shipped_library(<name> ROOMS <object library>...): a shared library that exports the public functions only.
function(add_shipped_library name)
  cmake_parse_arguments(LIBRARY "" "" "ROOMS" ${ARGN})
  add_library(${name} SHARED)
  add_library(tq4::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PRIVATE ${LIBRARY_ROOMS} tq4_base)
  target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  if(WIN32)
    target_link_options(${name} PRIVATE LINKER:--exclude-all-symbols $<$<CONFIG:Release>:-s>)
  else()
    set(script ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    target_link_options(${name} PRIVATE LINKER:--version-script=${script} LINKER:--no-undefined)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${script})
  endif()
  install(TARGETS ${name} EXPORT tq4 INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# On 32-bit Windows, `library` exports the C functions of the object library `room` with a leading underscore.
function(export_with_underscore library room)
  if(NOT WIN32 OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/cmake/flat_exports.cmake)
  add_custom_command(
    OUTPUT ${library}.def
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<TARGET_OBJECTS:${room}>" -DOUTPUT=${library}.def -P ${script}
    DEPENDS ${room} $<TARGET_OBJECTS:${room}> ${script}
    VERBATIM)
  target_sources(${library} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${library}.def)
endfunction()

# For find_package(tq4), which defines tq4::TQ4_V2_MPI and tq4::gsdtora3.
function(install_package)
  set(folder ${CMAKE_INSTALL_LIBDIR}/cmake/tq4)
  write_basic_package_version_file(tq4-config-version.cmake COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tq4-config-version.cmake DESTINATION ${folder})
  install(EXPORT tq4 FILE tq4-config.cmake NAMESPACE tq4:: DESTINATION ${folder})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ TYPE INCLUDE)
endfunction()
