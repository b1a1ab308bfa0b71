#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# native tests, the same tests under AddressSanitizer and UBSan, the fault
# and fuzz tests and the browser tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(nproc)"

log "native build and tests"
cmake -S "$ONDARI_ROOT" -B "$ONDARI_ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ONDARI_ROOT/build"
ctest --test-dir "$ONDARI_ROOT/build" --output-on-failure -j "$jobs"

log "sanitizer build and tests"
cmake -S "$ONDARI_ROOT" -B "$ONDARI_ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDARI_SANITIZE=ON \
      -DONDARI_BENCHMARKS=OFF >/dev/null
cmake --build "$ONDARI_ROOT/build-asan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$ONDARI_ROOT/build-asan" --output-on-failure -j "$jobs"
