#!/usr/bin/env bash
# Build SDL2, SDL2_ttf (+freetype) and SDL2_image (+libpng, zlib) as static
# 64-bit Windows libraries with Debian's mingw-w64 (posix threads), from
# Debian's own source packages, into a cache directory outside the repository;
# for ondari-centre also libsodium, OpenSSL's libssl and libcrypto (its TLS)
# and cpp-httplib's single header.
# Only what the game uses is switched on: video (the Windows and dummy
# drivers), events, timers and the software renderer; no audio, joystick,
# haptic, sensor, Direct3D, OpenGL or Vulkan.
#
# Usage: tools/windows/build_deps.sh [--print-prefix] [--rebuild] [--help]
#
#   (no option)      build if the cache entry is missing or incomplete, then
#                    print the prefix as the last line of stdout:
#                        PREFIX=$(tools/windows/build_deps.sh | tail -1)
#   --print-prefix   print the prefix the current package versions map to,
#                    without installing or building anything
#   --rebuild        throw the cache entry away and build it again
#
# Environment:
#   ONDARI_MINGW_CACHE  cache root (default /var/cache/ondari-mingw)
#   ONDARI_MINGW_JOBS   parallel compile jobs (default: nproc)
#   ONDARI_KEEP_WORK=1  keep the temporary source/build tree for debugging
#
# The cache entry's key and layout are those of tools/web/build_deps.sh, whose
# machinery this script shares (tools/lib/deps.sh); the compiler's version is
# part of the key.
set -euo pipefail

# Bump when the build recipe changes in a way that changes the output.
BUILD_VERSION=2

# Everything this script writes goes to stderr; fd 3 carries the one result line.
exec 3>&1 1>&2

DEPS_NAME=mingw
CACHE_ROOT=${ONDARI_MINGW_CACHE:-/var/cache/ondari-mingw}
JOBS=${ONDARI_MINGW_JOBS:-$(nproc 2>/dev/null || echo 2)}
TOOLCHAIN_PACKAGE=g++-mingw-w64-x86-64-posix
TOOL_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
               dpkg-dev cmake ninja-build make python3 xz-utils bzip2 autoconf automake libtool perl)
CMAKE_WRAPPER=
DEPS_LIBS=(libz.a libpng16.a libfreetype.a libSDL2.a libSDL2main.a libSDL2_ttf.a libSDL2_image.a libsodium.a libssl.a libcrypto.a)
DEPS_HEADERS=(zlib.h png.h freetype2/ft2build.h SDL2/SDL.h SDL2/SDL_ttf.h SDL2/SDL_image.h sodium.h openssl/ssl.h httplib.h)

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../lib/deps.sh
source "$ROOT/tools/lib/deps.sh"
# The centre's libraries, Windows only (their versions join the key).
SOURCES+=(libsodium openssl cpp-httplib)
BINARY_OF[libsodium]=libsodium-dev
BINARY_OF[openssl]=libssl-dev
BINARY_OF[cpp-httplib]=libcpp-httplib-dev
deps_main "$@"

CMAKE_COMMON+=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake")
readonly HOST=x86_64-w64-mingw32

step "zlib"
# Its CMake script names a Windows resource file that Debian's tarball lacks
# (as does its win32/ folder); its configure script knows MinGW by CHOST.
(
    cd "$WORK/src/zlib"
    run "zlib: configure" env CHOST="$HOST" CC="$HOST-gcc-posix" ./configure --static --prefix="$P"
    run "zlib: build+install" make -j "$JOBS" libz.a install
)

build_png_and_freetype

step "SDL2 (the long one)"
# Threads and LoadLibrary stay: SDL's Windows video driver needs both.
cmake_build libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF -DSDL_LIBC=ON \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_WASAPI=OFF -DSDL_XINPUT=OFF \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_OFFSCREEN=OFF \
    -DSDL_VIDEO=ON -DSDL_EVENTS=ON -DSDL_TIMERS=ON -DSDL_RENDER=ON -DSDL_DUMMYVIDEO=ON

build_ttf_and_image -DSDL2IMAGE_BACKEND_WIC=OFF

step "libsodium"
# Debian's tarball is the tagged tree: no configure script until autogen.
(
    cd "$WORK/src/libsodium"
    run "libsodium: autogen" ./autogen.sh -s
    run "libsodium: configure" ./configure --host="$HOST" CC="$HOST-gcc-posix" \
        --disable-shared --enable-static --disable-pie --prefix="$P" --libdir="$P/lib"
    run "libsodium: build+install" make -j "$JOBS" install
)

step "OpenSSL"
# The libraries alone, static, with the default provider built in: no
# programs, tests, engines or loadable modules.
(
    cd "$WORK/src/openssl"
    run "OpenSSL: configure" ./Configure mingw64 no-shared no-tests no-module no-engine no-legacy \
        --cross-compile-prefix="$HOST-" CC=gcc-posix CXX=g++-posix --prefix="$P" --libdir=lib
    run "OpenSSL: build" make -j "$JOBS" build_libs
    run "OpenSSL: install" make install_dev
)

step "cpp-httplib"
# Upstream's single header, whole (Debian's own header leaves the code to its
# shared library); it needs nothing built.
install -m 644 "$WORK/src/cpp-httplib/httplib.h" "$P/include/httplib.h"

deps_finish
