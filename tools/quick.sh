#!/usr/bin/env bash
# The quick loop while changing the code: builds a Debug tree without the
# sanitizers and benchmarks (build-quick/) and runs the native unit tests
# (ctest's label "unit": every GoogleTest program but the fault tests' soak
# and killed copies). Not the whole-program, Wine or browser tests: the test
# command, tools/test.sh, runs those.
#
#   tools/quick.sh [CTEST ARGUMENTS...]     e.g. tools/quick.sh -R engine_test
#
# ONDARI_JOBS sets the build's and ctest's jobs (the number of cores by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}" googletest libgtest-dev libgmock-dev
tree="$ONDARI_ROOT/build-quick"
jobs="${ONDARI_JOBS:-$(nproc)}"
# Configured once; later runs only build what changed.
if [ ! -f "$tree/build.ninja" ]; then
    cmake -S "$ONDARI_ROOT" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDARI_BENCHMARKS=OFF \
          -DONDARI_WERROR=ON >/dev/null
fi
cmake --build "$tree" -j "$jobs"
ctest --test-dir "$tree" -L '^unit$' -j "$jobs" --output-on-failure "$@"
