#!/usr/bin/env bash
# Builds the two Windows packages:
#   ondari-windows.zip        ondari.exe (linked statically: no DLL beside it),
#                             ondari-report.exe, ondari-centre.exe (the centre's
#                             service), assets/ and RESEARCH_BASIS.md;
#                             unzipped anywhere, double-clicking ondari.exe plays
#   ondari-setup-<version>.exe  the installer of the same files (packaging/windows/ondari.nsi)
#
#   tools/windows/package.sh [build directory]   (default: build-windows-package)
#
# Installs what is missing, builds the Windows libraries once (cached by
# tools/windows/build_deps.sh) and prints the zip's path, then the
# installer's as the last line. With ONDARI_SIGN_CERT (a PKCS#12 file) and
# ONDARI_SIGN_PASSWORD set, the installer and the programs in it are signed
# (tools/windows/sign.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

build="${1:-$ONDARI_ROOT/build-windows-package}"
ensure_packages "${GAME_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
prefix="$("$ONDARI_ROOT/tools/windows/build_deps.sh" | tail -n 1)"
cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ONDARI_ROOT/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DONDARI_MINGW_PREFIX="$prefix" -DONDARI_TESTS=OFF -DONDARI_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target ondari_zip ondari_setup >&2
echo "$build/ondari-windows.zip"
echo "$build/ondari-setup-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt").exe"
