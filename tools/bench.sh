#!/usr/bin/env bash
# Prints the game's figures: one frame per state against a bare fill, one face
# drawn, CPU use of the real program at rest, start-up time, memory after a
# whole game, and the browser build's size and time to its first payload.
#
# Usage: tools/bench.sh [--no-web]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build="$ONDARI_ROOT/build"
cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ondari engine_bench game_probe face_bench >/dev/null

echo "## One frame per state at 1440 x 900 (update and draw, no presentation)"
"$build/engine_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    sed -n '/^frame /,$p'


echo
echo "## One face drawn (ms), and a play-screen frame while the face moves"
"$build/face_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E '^(Benchmark|BM_.*_median)'

echo
echo "## The real program at rest under Xvfb (10 s each)"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    set -e
    ticks() { awk "{print \$14 + \$15}" /proc/$1/stat; }
    dir=$(mktemp -d); cp -r "'"$build"'/ondari" "'"$build"'/assets" "$dir/"
    "$dir/ondari" >/dev/null 2>&1 & pid=$!
    xdotool search --sync --name "^Ondari$" >/dev/null; sleep 1
    t0=$(ticks $pid); sleep 10; t1=$(ticks $pid)
    # 100 ticks are one core-second, so ticks in 10 s / 10 is the percentage of one core.
    echo "menu:                $((t1 - t0)) ticks in 10 s = $(awk "BEGIN {print ($t1 - $t0) / 10}") % of one core"
    xdotool key space; sleep 1
    t0=$(ticks $pid); sleep 10; t1=$(ticks $pid)
    echo "unanswered question: $((t1 - t0)) ticks in 10 s = $(awk "BEGIN {print ($t1 - $t0) / 10}") % of one core"
    kill $pid; wait $pid || true; rm -rf "$dir"'

echo
echo "## Start-up to the first presented frame (fresh process each; first run, then five more)"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c 'for i in 1 2 3 4 5 6; do "'"$build"'/game_probe" startup; done'

echo
echo "## Memory after a whole game of 100 answers (real window under Xvfb)"
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/game_probe" whole-game

if [ "${1:-}" != "--no-web" ]; then
    echo
    echo "## Browser build"
    "$ONDARI_ROOT/tools/web/bench.sh" 5
fi
