set(CMAKE_SYSTEM_PROCESSOR i686)
# Where the kernel runs no 32-bit x86 code, as on the build machines: see tests/wine32/setup.
cmake_path(SET CMAKE_CROSSCOMPILING_EMULATOR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../tests/wine32/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
