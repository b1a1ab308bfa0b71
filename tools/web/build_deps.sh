#!/usr/bin/env bash
# Build SDL2, SDL2_ttf (+freetype) and SDL2_image (+libpng, zlib) as static
# WebAssembly libraries with Debian's emscripten, from Debian's own source
# packages, into a cache directory outside the repository.
#
# Usage: tools/web/build_deps.sh [--print-prefix] [--rebuild] [--help]
#
#   (no option)      build if the cache entry is missing or incomplete, then
#                    print the prefix as the last line of stdout:
#                        PREFIX=$(tools/web/build_deps.sh | tail -1)
#   --print-prefix   print the prefix the current package versions map to,
#                    without installing or building anything
#   --rebuild        throw the cache entry away and build it again
#
# Environment:
#   ONDARI_WASM_CACHE   cache root (default /var/cache/ondari-wasm)
#   ONDARI_WASM_JOBS    parallel compile jobs (default: nproc)
#   ONDARI_KEEP_WORK=1  keep the temporary source/build tree for debugging
#
# Layout of one cache entry: <root>/<key>/{include,lib,versions.txt,build.log,.complete}
# <key> is derived from this script's BUILD_VERSION, the emscripten version and
# the Debian source versions of every library.  `.complete` is written last,
# so an interrupted build is detected and redone.  The machinery is shared with
# the Windows build (tools/lib/deps.sh).
set -euo pipefail

# Bump when the build recipe changes in a way that changes the output.
BUILD_VERSION=2

# Everything this script writes goes to stderr; fd 3 carries the one result line.
exec 3>&1 1>&2

DEPS_NAME=wasm
CACHE_ROOT=${ONDARI_WASM_CACHE:-/var/cache/ondari-wasm}
JOBS=${ONDARI_WASM_JOBS:-$(nproc 2>/dev/null || echo 2)}
# emcc's JavaScript optimizer needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs
TOOLCHAIN_PACKAGE=emscripten
TOOL_PACKAGES=(emscripten dpkg-dev cmake ninja-build make nodejs node-acorn python3 xz-utils bzip2)
CMAKE_WRAPPER=emcmake
DEPS_LIBS=(libz.a libpng16.a libfreetype.a libSDL2.a libSDL2_ttf.a libSDL2_image.a)
DEPS_HEADERS=(zlib.h png.h freetype2/ft2build.h SDL2/SDL.h SDL2/SDL_ttf.h SDL2/SDL_image.h)

# shellcheck source=../lib/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/deps.sh"
deps_main "$@"

step "zlib"
# Its CMake script names a Windows resource file that Debian's tarball lacks.
(
    cd "$WORK/src/zlib"
    run "zlib: configure" emconfigure ./configure --static --prefix="$P"
    run "zlib: build+install" emmake make -j "$JOBS" libz.a install
)

build_png_and_freetype

step "SDL2 (the long one)"
cmake_build libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_LOADSO=OFF \
    -DSDL_PTHREADS=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF \
    -DSDL_VIDEO=ON -DSDL_EVENTS=ON -DSDL_TIMERS=ON -DSDL_RENDER=ON -DSDL_OPENGLES=OFF

build_ttf_and_image

deps_finish
