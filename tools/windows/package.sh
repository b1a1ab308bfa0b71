#!/usr/bin/env bash
# Builds the Windows package: ondari-windows.zip holding ondari.exe (linked
# statically: no DLL beside it), assets/ and RESEARCH_BASIS.md. Unzipped
# anywhere, double-clicking ondari.exe plays.
#
#   tools/windows/package.sh [build directory]   (default: build-windows-package)
#
# Installs what is missing, builds the Windows libraries once (cached by
# tools/windows/build_deps.sh) and prints the zip's path as its last line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

build="${1:-$ONDARI_ROOT/build-windows-package}"
ensure_packages "${GAME_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
prefix="$("$ONDARI_ROOT/tools/windows/build_deps.sh" | tail -n 1)"
cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ONDARI_ROOT/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DONDARI_MINGW_PREFIX="$prefix" -DONDARI_TESTS=OFF -DONDARI_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target ondari_zip >&2
echo "$build/ondari-windows.zip"
