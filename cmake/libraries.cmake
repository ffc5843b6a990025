include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# __declspec(dllexport) cannot give an export a leading underscore, so a module-definition file names them all.
function(export_by_def_file library room)
  set(script ${PROJECT_SOURCE_DIR}/cmake/write_def_file.cmake)
  add_custom_command(
    OUTPUT ${library}.def
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<TARGET_OBJECTS:${room}>" -DOUTPUT=${library}.def
            -DUNDERSCORE=$<$<EQUAL:${CMAKE_SIZEOF_VOID_P},4>:_> -P ${script}
    DEPENDS ${room} $<TARGET_OBJECTS:${room}> ${script}
    VERBATIM)
  target_sources(${library} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${library}.def)
  target_link_options(${library} PRIVATE LINKER:--exclude-all-symbols $<$<CONFIG:Release>:-s>)
endfunction()

function(export_by_version_script library)
  set(script ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(${library} PRIVATE LINKER:--version-script=${script} LINKER:--no-undefined)
  set_target_properties(${library} PROPERTIES LINK_DEPENDS ${script})
endfunction()

# add_shipped_library(<name> <top room> [<room>...]): a shared library that exports its top room's public functions.
function(add_shipped_library name top_room)
  add_library(${name} SHARED)
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PRIVATE ${top_room} ${ARGN} tq4_base)
  target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  if(WIN32)
    export_by_def_file(${name} ${top_room})
  else()
    export_by_version_script(${name})
  endif()
  install(TARGETS ${name} EXPORT tq4 INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# For find_package(tq4), which defines tq4::TQ4_V2_MPI and tq4::gsdtora3.
function(install_package)
  set(folder ${CMAKE_INSTALL_LIBDIR}/cmake/tq4)
  write_basic_package_version_file(tq4-config-version.cmake COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tq4-config-version.cmake DESTINATION ${folder})
  install(EXPORT tq4 FILE tq4-config.cmake NAMESPACE tq4:: DESTINATION ${folder})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ TYPE INCLUDE)
endfunction()
