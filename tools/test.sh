#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# native tests, the same tests under AddressSanitizer and UBSan, the fault
# and fuzz tests, the Windows build's tests and program under Wine, and the
# browser tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
jobs="$(nproc)"
# Every build below treats warnings in the project's own code as errors.
export ONDARI_WERROR=ON

log "layers"
"$ONDARI_ROOT/tools/check_layers.sh"

# The pictures in docs/ were made from the code as it is (tools/make_pictures.sh).
log "pictures"
"$ONDARI_ROOT/tools/check_pictures.sh"

# The native tree at full optimisation, and again at -O0 under the sanitizers:
# both ends of the optimiser on every run.
log "native build (Release) and tests"
cmake -S "$ONDARI_ROOT" -B "$ONDARI_ROOT/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DONDARI_WERROR=ON >/dev/null
cmake --build "$ONDARI_ROOT/build-release"
ctest --test-dir "$ONDARI_ROOT/build-release" --output-on-failure -j "$jobs"

log "sanitizer build and tests"
cmake -S "$ONDARI_ROOT" -B "$ONDARI_ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDARI_SANITIZE=ON \
      -DONDARI_BENCHMARKS=OFF -DONDARI_WERROR=ON >/dev/null
cmake --build "$ONDARI_ROOT/build-asan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$ONDARI_ROOT/tests/lsan.supp" \
    ctest --test-dir "$ONDARI_ROOT/build-asan" --output-on-failure -j "$jobs"

log "Debian package and its test"
# Its own Release tree, built with Debian's hardening flags as a package build is.
deb="$("$ONDARI_ROOT/tools/package.sh" "$ONDARI_ROOT/build-package" | tail -n 1)"
bash "$ONDARI_ROOT/tests/package/package_test.sh" "$deb"

log "fault and fuzz"
# The fault tests ran with ctest above; here each libFuzzer target runs for 5 s.
"$ONDARI_ROOT/tools/fuzz.sh" 5

log "Windows build and tests (under Wine)"
# One Wine prefix for the whole run, made while the libraries and the tests build.
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/ondari-wine.XXXXXX")"
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot --init >/dev/null 2>&1 &
wine_boot=$!
# The Windows libraries are built once and cached outside the repository.
mingw_prefix="$("$ONDARI_ROOT/tools/windows/build_deps.sh" | tail -n 1)"
cmake -S "$ONDARI_ROOT" -B "$ONDARI_ROOT/build-windows" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$ONDARI_ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DONDARI_MINGW_PREFIX="$mingw_prefix" -DONDARI_BENCHMARKS=OFF -DONDARI_WERROR=ON >/dev/null
cmake --build "$ONDARI_ROOT/build-windows"
wait "$wine_boot"
ctest --test-dir "$ONDARI_ROOT/build-windows" --output-on-failure -j "$jobs"

log "browser build and tests"
# build.sh installs emscripten, node, npm and chromium when missing, builds the
# WebAssembly libraries once (cached outside the repository) and the game.
web_out="$("$ONDARI_ROOT/tools/web/build.sh" "$ONDARI_ROOT/build-web" | tail -n 1)"
node_cache="$(ensure_node_packages)"
# (The centre's staff page and its devices are tried on the release tree's
# ondari-centre and ondari.)
ONDARI_WEB_DIR="$web_out" PLAYWRIGHT_CORE="$node_cache/node_modules/playwright-core" \
    ONDARI_CENTRE="$ONDARI_ROOT/build-release/ondari-centre" ONDARI_DESKTOP="$ONDARI_ROOT/build-release/ondari" \
    node --test --test-concurrency=1 "$ONDARI_ROOT/tests/web/"
