# The browser build (configured with emcmake). SDL2, SDL2_image and their
# libraries come from a prefix of static WebAssembly libraries that
# tools/web/build_deps.sh builds; emscripten's own SDL ports are never used.
# (The prefix also holds SDL2_ttf and freetype, which the browser program
# does not link: the page draws every text.) The program is linked to
# ondari.js + ondari.wasm (the faces are drawn by it, so nothing is packed),
# and the host page from web/ is copied beside them with the installed app's
# icons and the offline copy's list of files.

set(_ondari_build_deps ${CMAKE_SOURCE_DIR}/tools/web/build_deps.sh)

if(NOT ONDARI_WASM_PREFIX)
  execute_process(COMMAND ${_ondari_build_deps} --print-prefix
                  OUTPUT_VARIABLE _ondari_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE _ondari_prefix_status)
  if(NOT _ondari_prefix_status EQUAL 0 OR _ondari_prefix STREQUAL "")
    message(FATAL_ERROR "Could not ask ${_ondari_build_deps} for the WebAssembly prefix; "
                        "pass -DONDARI_WASM_PREFIX=<dir>")
  endif()
  set(ONDARI_WASM_PREFIX "${_ondari_prefix}" CACHE PATH
      "Prefix holding the static WebAssembly builds of SDL2, SDL2_ttf, SDL2_image, freetype, libpng and zlib")
endif()

foreach(_lib libSDL2.a libSDL2_image.a libpng16.a libz.a)
  if(NOT EXISTS ${ONDARI_WASM_PREFIX}/lib/${_lib})
    message(FATAL_ERROR "${ONDARI_WASM_PREFIX}/lib/${_lib} is missing: run tools/web/build_deps.sh first")
  endif()
endforeach()

# `#include <SDL.h>` must find SDL2's header, not emscripten's SDL 1 one.
target_include_directories(ondari_sdl SYSTEM INTERFACE
  ${ONDARI_WASM_PREFIX}/include/SDL2
  ${ONDARI_WASM_PREFIX}/include)
target_link_directories(ondari_sdl INTERFACE ${ONDARI_WASM_PREFIX}/lib)
# Users of a library come before it. No font library: the page draws every text.
target_link_libraries(ondari_sdl INTERFACE
  -lSDL2_image -lpng16 -lz -lSDL2)

# C++ exceptions as WebAssembly's own: a failure in a frame is caught and
# cleaned up after, as on the desktop. Without this flag emscripten builds
# every try/catch as if the catch were not there.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Link flags that parts of the program add for their own needs (for example
# the frame loop's yield to the browser) can be appended here.
set(ONDARI_WEB_EXTRA_LINK_FLAGS "" CACHE STRING "Further emcc link flags for the browser program")

# What the page needs at run time, by name in the build folder: every piece
# below adds its files, and the offline copy keeps exactly these
# (offline_files.js, at the end).
set(_ondari_web_run_files ondari.js ondari.wasm)

# No picture and no font is packed: the program draws its faces, and the page
# every text.

# The host page: every file of web/ beside ondari.js.
file(GLOB _ondari_web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(_ondari_web_page_outputs)
foreach(_file ${_ondari_web_page})
  get_filename_component(_name ${_file} NAME)
  set(_out ${CMAKE_BINARY_DIR}/${_name})
  add_custom_command(OUTPUT ${_out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${_out}
                     DEPENDS ${_file} VERBATIM)
  list(APPEND _ondari_web_page_outputs ${_out})
  # The worker is not a file of the page: the browser keeps it by itself.
  if(NOT _name STREQUAL "service_worker.js")
    list(APPEND _ondari_web_run_files ${_name})
  endif()
endforeach()
# The application icon is the page's favicon.
foreach(_file ondari.svg ondari_32.png)
  set(_out ${CMAKE_BINARY_DIR}/${_file})
  add_custom_command(OUTPUT ${_out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/app_icon/${_file} ${_out}
                     DEPENDS ${CMAKE_SOURCE_DIR}/assets/app_icon/${_file} VERBATIM)
  list(APPEND _ondari_web_page_outputs ${_out})
  list(APPEND _ondari_web_run_files ${_file})
endforeach()
find_program(ONDARI_NODE node REQUIRED)
# The research note, which the guide's last line names, as a page of its own.
set(_out ${CMAKE_BINARY_DIR}/research.html)
add_custom_command(
  OUTPUT ${_out}
  COMMAND ${ONDARI_NODE} ${CMAKE_SOURCE_DIR}/tools/web/research_page.js ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md ${_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md ${CMAKE_SOURCE_DIR}/tools/web/research_page.js VERBATIM)
list(APPEND _ondari_web_page_outputs ${_out})
list(APPEND _ondari_web_run_files research.html)
# The installed app's icons, made from the same icon (manifest.webmanifest).
find_program(ONDARI_RSVG_CONVERT rsvg-convert REQUIRED)
set(_ondari_app_icons ondari_192.png ondari_512.png ondari_maskable_512.png)
list(TRANSFORM _ondari_app_icons PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE _ondari_app_icon_outputs)
add_custom_command(
  OUTPUT ${_ondari_app_icon_outputs}
  COMMAND ${ONDARI_NODE} ${CMAKE_SOURCE_DIR}/tools/web/app_icons.js ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari.svg
          ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari.svg ${CMAKE_SOURCE_DIR}/tools/web/app_icons.js VERBATIM)
list(APPEND _ondari_web_page_outputs ${_ondari_app_icon_outputs})
list(APPEND _ondari_web_run_files ${_ondari_app_icons})

add_custom_target(ondari_web_page ALL DEPENDS ${_ondari_web_page_outputs})

# The program target is made later (src/game); finish it once it exists.
function(_ondari_web_finish_program)
  if(NOT TARGET ondari)
    message(FATAL_ERROR "The browser build expects the target 'ondari'")
  endif()
  set_target_properties(ondari PROPERTIES
    OUTPUT_NAME ondari
    SUFFIX ".js")
  target_link_options(ondari PRIVATE
    -O2
    -sALLOW_MEMORY_GROWTH=1
    -sMODULARIZE=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    ${ONDARI_WEB_EXTRA_LINK_FLAGS})
  add_dependencies(ondari ondari_web_page)

  # The offline copy's list of files, once the program and all the page's
  # files are there (the service worker imports it).
  set(_run_file_paths ${_ondari_web_run_files})
  list(TRANSFORM _run_file_paths PREPEND ${CMAKE_BINARY_DIR}/)
  list(REMOVE_ITEM _run_file_paths ${CMAKE_BINARY_DIR}/ondari.js ${CMAKE_BINARY_DIR}/ondari.wasm)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/offline_files.js
    COMMAND ${ONDARI_NODE} ${CMAKE_SOURCE_DIR}/tools/web/offline_files.js ${CMAKE_BINARY_DIR} ${_ondari_web_run_files}
    DEPENDS ondari ${_run_file_paths} ${CMAKE_SOURCE_DIR}/tools/web/offline_files.js VERBATIM)
  add_custom_target(ondari_offline ALL DEPENDS ${CMAKE_BINARY_DIR}/offline_files.js)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ondari_web_finish_program)

# The drawer alone, timed in the browser (tools/web/face_bench.js); not part of the game.
add_executable(face_time EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/faces/face_time.cpp)
set_target_properties(face_time PROPERTIES SUFFIX ".js")
target_link_libraries(face_time PRIVATE ondari_faces ondari_warnings)
target_link_options(face_time PRIVATE -O2 -sALLOW_MEMORY_GROWTH=1)
