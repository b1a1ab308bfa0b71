# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# Used by the game's Windows build and by tools/windows/build_deps.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_ondari_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_ondari_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_ondari_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_ondari_mingw}-windres)
set(CMAKE_AR ${_ondari_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_ondari_mingw}-ranlib CACHE FILEPATH "")

# Libraries and headers only from the Windows sysroot and the prefixes given
# on the command line (CMAKE_FIND_ROOT_PATH), never from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${_ondari_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
