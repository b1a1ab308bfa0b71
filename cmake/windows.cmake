# The Windows build, cross-compiled with mingw-w64 (configure with
# -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake). SDL2, SDL2_ttf,
# SDL2_image and their libraries come from a prefix of static Windows
# libraries that tools/windows/build_deps.sh builds. Every program is linked
# statically, so ondari.exe needs no DLL beside it; the tests run under Wine.

set(_ondari_build_deps ${CMAKE_SOURCE_DIR}/tools/windows/build_deps.sh)
include(${CMAKE_SOURCE_DIR}/cmake/notices.cmake)

if(NOT ONDARI_MINGW_PREFIX)
  execute_process(COMMAND ${_ondari_build_deps} --print-prefix
                  OUTPUT_VARIABLE _ondari_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE _ondari_prefix_status)
  if(NOT _ondari_prefix_status EQUAL 0 OR _ondari_prefix STREQUAL "")
    message(FATAL_ERROR "Could not ask ${_ondari_build_deps} for the Windows prefix; "
                        "pass -DONDARI_MINGW_PREFIX=<dir>")
  endif()
  set(ONDARI_MINGW_PREFIX "${_ondari_prefix}" CACHE PATH
      "Prefix holding the static Windows builds of SDL2, SDL2_ttf, SDL2_image, freetype, libpng, zlib, libsodium and OpenSSL")
endif()

foreach(_lib libSDL2.a libSDL2main.a libSDL2_ttf.a libSDL2_image.a libfreetype.a libpng16.a libz.a
             libsodium.a libssl.a libcrypto.a)
  if(NOT EXISTS ${ONDARI_MINGW_PREFIX}/lib/${_lib})
    message(FATAL_ERROR "${ONDARI_MINGW_PREFIX}/lib/${_lib} is missing: run tools/windows/build_deps.sh first")
  endif()
endforeach()

# Each library as a target that names what it needs, so the linker always
# finds SDL's Windows system libraries after SDL, wherever it appears.
function(_ondari_mingw_library name file)
  add_library(ondari_mingw::${name} STATIC IMPORTED)
  set_target_properties(ondari_mingw::${name} PROPERTIES
    IMPORTED_LOCATION ${ONDARI_MINGW_PREFIX}/lib/${file}
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
_ondari_mingw_library(z libz.a)
_ondari_mingw_library(png16 libpng16.a ondari_mingw::z)
_ondari_mingw_library(freetype libfreetype.a ondari_mingw::z)
_ondari_mingw_library(SDL2 libSDL2.a
  user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32)
_ondari_mingw_library(SDL2main libSDL2main.a ondari_mingw::SDL2)
_ondari_mingw_library(SDL2_ttf libSDL2_ttf.a ondari_mingw::freetype ondari_mingw::SDL2)
_ondari_mingw_library(SDL2_image libSDL2_image.a ondari_mingw::png16 ondari_mingw::SDL2)
# The centre's: libsodium (static, so its headers must not ask for a DLL),
# OpenSSL and cpp-httplib's header over Windows sockets.
_ondari_mingw_library(sodium libsodium.a)
set_target_properties(ondari_mingw::sodium PROPERTIES INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC
                      INTERFACE_INCLUDE_DIRECTORIES ${ONDARI_MINGW_PREFIX}/include)
_ondari_mingw_library(crypto libcrypto.a ws2_32 crypt32 user32 advapi32)
_ondari_mingw_library(ssl libssl.a ondari_mingw::crypto)
add_library(ondari_mingw::httplib INTERFACE IMPORTED)
set_target_properties(ondari_mingw::httplib PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS CPPHTTPLIB_OPENSSL_SUPPORT
  INTERFACE_INCLUDE_DIRECTORIES ${ONDARI_MINGW_PREFIX}/include
  INTERFACE_LINK_LIBRARIES "ondari_mingw::ssl;ws2_32;crypt32")

target_include_directories(ondari_sdl SYSTEM INTERFACE
  ${ONDARI_MINGW_PREFIX}/include/SDL2
  ${ONDARI_MINGW_PREFIX}/include)
target_link_libraries(ondari_sdl INTERFACE ondari_mingw::SDL2_image ondari_mingw::SDL2_ttf ondari_mingw::SDL2)

# No DLL of the compiler's beside the programs: its C++ library, its runtime
# and its threads go into each one.
add_link_options(-static -static-libgcc -static-libstdc++)
# Windows headers without min/max macros; the code calls the wide (W) functions
# by name. MinGW's time.h gives localtime_r (over localtime_s) only on request.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# Tests and the build's own tools run under Wine.
find_program(ONDARI_WINE wine)
if(ONDARI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ONDARI_WINE})
endif()

# The Windows package: a zip of the programs, assets/ and the research note,
# unpacked anywhere and played by double-clicking ondari.exe. Further programs
# join it with ondari_package_program(<target>).
set(ONDARI_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/ondari-windows.zip)
# The installer beside it, named by the project's version.
set(ONDARI_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/ondari-setup-${PROJECT_VERSION}.exe)
# The picture of its welcome and finish pages: the game's icon on its background.
set(ONDARI_WINDOWS_WELCOME ${CMAKE_BINARY_DIR}/windows/welcome.bmp)
set_property(GLOBAL PROPERTY ONDARI_PACKAGE_PROGRAMS ondari)
function(ondari_package_program target)
  set_property(GLOBAL APPEND PROPERTY ONDARI_PACKAGE_PROGRAMS ${target})
endfunction()

# The game's icon, made from the generator's pictures (assets/app_icon): the
# programs carry it, and the installer and its shortcuts show it. The largest
# size stays a PNG inside the icon, as Windows expects.
find_program(ONDARI_ICOTOOL icotool)
find_program(ONDARI_IMAGEMAGICK convert-im6.q16)
if(NOT ONDARI_ICOTOOL OR NOT ONDARI_IMAGEMAGICK)
  message(FATAL_ERROR "The Windows build makes its icon with icotool and the installer's picture with ImageMagick: "
                      "install icoutils and imagemagick")
endif()
set(ONDARI_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/ondari.ico)
set(_ondari_icon_pngs)
foreach(size 16 24 32 48 64 128)
  list(APPEND _ondari_icon_pngs ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari_${size}.png)
endforeach()
set(_ondari_icon_png_256 ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari_256.png)
add_custom_command(
  OUTPUT ${ONDARI_WINDOWS_ICON}
  COMMAND ${ONDARI_ICOTOOL} -c -o ${ONDARI_WINDOWS_ICON} ${_ondari_icon_pngs} -r ${_ondari_icon_png_256}
  DEPENDS ${_ondari_icon_pngs} ${_ondari_icon_png_256}
  VERBATIM)

# Each program's resources: the icon and its version, from project(VERSION).
set(_ondari_description_ondari "온다리")
set(_ondari_description_ondari-report "온다리 기록 보기")
set(_ondari_description_ondari-centre "온다리 센터")
function(_ondari_add_program_resources program)
  set(ONDARI_ICO ${ONDARI_WINDOWS_ICON})
  set(ONDARI_RC_PROGRAM ${program})
  set(ONDARI_RC_DESCRIPTION "${_ondari_description_${program}}")
  if(NOT ONDARI_RC_DESCRIPTION)
    set(ONDARI_RC_DESCRIPTION "${program}")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/windows/${program}.rc)
  set(res ${CMAKE_BINARY_DIR}/windows/${program}_resources.o)
  set(ONDARI_MANIFEST ${CMAKE_BINARY_DIR}/windows/${program}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${ONDARI_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_RC_COMPILER} ${rc} -O coff -o ${res}
    DEPENDS ${rc} ${ONDARI_MANIFEST} ${ONDARI_WINDOWS_ICON}
    COMMENT "Resources of ${program}.exe"
    VERBATIM)
  add_custom_target(${program}_resources DEPENDS ${res})
  add_dependencies(${program} ${program}_resources)
  target_link_libraries(${program} PRIVATE ${res})
endfunction()

function(_ondari_windows_finish)
  if(NOT TARGET ondari)
    message(FATAL_ERROR "The Windows build expects the target 'ondari'")
  endif()
  # The game is a window program: no console opens when it is double-clicked.
  # SDL's WinMain calls its main (the tests keep their own console main).
  set_target_properties(ondari PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(ondari PRIVATE mingw32 ondari_mingw::SDL2main)

  get_property(programs GLOBAL PROPERTY ONDARI_PACKAGE_PROGRAMS)
  foreach(program ${programs})
    _ondari_add_program_resources(${program})
  endforeach()
  set(stage ${CMAKE_BINARY_DIR}/package)
  set(notices ${CMAKE_BINARY_DIR}/notices)
  ondari_write_notices(${notices})
  set(copy_programs)
  set(entries assets RESEARCH_BASIS.md FONT_LICENSE.txt THIRD_PARTY_NOTICES.txt)
  foreach(program ${programs})
    list(APPEND copy_programs COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${stage}/)
    list(APPEND entries $<TARGET_FILE_NAME:${program}>)
  endforeach()
  add_custom_command(
    OUTPUT ${ONDARI_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${ONDARI_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    ${copy_programs}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/assets ${stage}/assets
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md ${notices}/FONT_LICENSE.txt
            ${notices}/THIRD_PARTY_NOTICES.txt ${stage}/
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${ONDARI_WINDOWS_ZIP} --format=zip ${entries}
    DEPENDS ${programs} ${ONDARI_ASSET_OUTPUTS} ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md ${notices}/FONT_LICENSE.txt
            ${notices}/THIRD_PARTY_NOTICES.txt
    COMMENT "Packing ${ONDARI_WINDOWS_ZIP}"
    VERBATIM)
  add_custom_target(ondari_zip DEPENDS ${ONDARI_WINDOWS_ZIP})

  # The installer, from the zip's files (packaging/windows/ondari.nsi); signed
  # when tools/windows/sign.sh is given a certificate.
  set(welcome ${ONDARI_WINDOWS_WELCOME})
  add_custom_command(
    OUTPUT ${welcome}
    COMMAND ${ONDARI_IMAGEMAGICK} -size 164x314 "xc:rgb(252,249,253)" ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari_128.png
            -gravity center -composite BMP3:${welcome}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari_128.png
    VERBATIM)
  set(scripts ${CMAKE_SOURCE_DIR}/tools/windows/make_setup.sh ${CMAKE_SOURCE_DIR}/tools/windows/sign.sh)
  # Looked at on every build: a certificate given (or taken away) since the
  # last build makes the installer again, signed (or not).
  set(sign_state ${CMAKE_BINARY_DIR}/windows/sign_state.txt)
  add_custom_target(ondari_sign_state
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/windows/sign_state.sh ${sign_state}
    BYPRODUCTS ${sign_state}
    VERBATIM)
  add_custom_command(
    OUTPUT ${ONDARI_WINDOWS_SETUP}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/windows/make_setup.sh ${ONDARI_WINDOWS_ZIP} ${PROJECT_VERSION}
            ${ONDARI_WINDOWS_ICON} ${welcome} ${ONDARI_WINDOWS_SETUP}
    DEPENDS ${ONDARI_WINDOWS_ZIP} ${ONDARI_WINDOWS_ICON} ${welcome} ${scripts} ${sign_state}
            ${CMAKE_SOURCE_DIR}/packaging/windows/ondari.nsi ${CMAKE_SOURCE_DIR}/packaging/windows/ondari-installed.txt
    COMMENT "Packing ${ONDARI_WINDOWS_SETUP}"
    VERBATIM)
  add_custom_target(ondari_setup DEPENDS ${ONDARI_WINDOWS_SETUP})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ondari_windows_finish)
