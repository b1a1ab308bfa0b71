# The Windows build, cross-compiled with mingw-w64 (configure with
# -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake). SDL2, SDL2_ttf,
# SDL2_image and their libraries come from a prefix of static Windows
# libraries that tools/windows/build_deps.sh builds. Every program is linked
# statically, so ondari.exe needs no DLL beside it; the tests run under Wine.

set(_ondari_build_deps ${CMAKE_SOURCE_DIR}/tools/windows/build_deps.sh)

if(NOT ONDARI_MINGW_PREFIX)
  execute_process(COMMAND ${_ondari_build_deps} --print-prefix
                  OUTPUT_VARIABLE _ondari_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE _ondari_prefix_status)
  if(NOT _ondari_prefix_status EQUAL 0 OR _ondari_prefix STREQUAL "")
    message(FATAL_ERROR "Could not ask ${_ondari_build_deps} for the Windows prefix; "
                        "pass -DONDARI_MINGW_PREFIX=<dir>")
  endif()
  set(ONDARI_MINGW_PREFIX "${_ondari_prefix}" CACHE PATH
      "Prefix holding the static Windows builds of SDL2, SDL2_ttf, SDL2_image, freetype, libpng and zlib")
endif()

foreach(_lib libSDL2.a libSDL2main.a libSDL2_ttf.a libSDL2_image.a libfreetype.a libpng16.a libz.a)
  if(NOT EXISTS ${ONDARI_MINGW_PREFIX}/lib/${_lib})
    message(FATAL_ERROR "${ONDARI_MINGW_PREFIX}/lib/${_lib} is missing: run tools/windows/build_deps.sh first")
  endif()
endforeach()

target_include_directories(ondari_sdl SYSTEM INTERFACE
  ${ONDARI_MINGW_PREFIX}/include/SDL2
  ${ONDARI_MINGW_PREFIX}/include)
target_link_directories(ondari_sdl INTERFACE ${ONDARI_MINGW_PREFIX}/lib)
# Users of a library come before it; SDL's own needs from Windows last.
target_link_libraries(ondari_sdl INTERFACE
  -lmingw32 -lSDL2main -lSDL2_image -lpng16 -lSDL2_ttf -lfreetype -lz -lSDL2
  -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lversion -luuid -ladvapi32 -lsetupapi -lshell32)

# No DLL of the compiler's beside the programs: its C++ library, its runtime
# and its threads go into each one.
add_link_options(-static -static-libgcc -static-libstdc++)
# Windows headers without min/max macros; the code calls the wide (W) functions by name.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)

# Tests and the build's own tools run under Wine.
find_program(ONDARI_WINE wine)
if(ONDARI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ONDARI_WINE})
endif()

# The game itself is a window program: no console opens when it is double-clicked.
function(_ondari_windows_finish_program)
  if(NOT TARGET ondari)
    message(FATAL_ERROR "The Windows build expects the target 'ondari'")
  endif()
  set_target_properties(ondari PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ondari_windows_finish_program)
