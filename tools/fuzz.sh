#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan) and runs
# each for the given seconds (default 5), starting from the seeds under
# tests/fuzz/corpus/. What the fuzzers find goes to a temporary directory,
# never into the repository; a crash stops the script and names the input.
#
#   tools/fuzz.sh [seconds]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
seconds="${1:-5}"
build="${ONDARI_FUZZ_BUILD:-$ONDARI_ROOT/build-fuzz}"
targets=(csv_field wrap_text rect_focus canvas_mapping json_text game_input log_reader)

log "fuzz build in $build"
cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DONDARI_FUZZERS=ON -DONDARI_SANITIZE=ON -DONDARI_BENCHMARKS=OFF \
      -DONDARI_WERROR="${ONDARI_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target ondari_fuzzers

work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_fuzz.XXXXXX")"
log "fuzzing each target for ${seconds}s; new inputs and findings in $work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    out="$work/$target.log"
    # The first directory takes new inputs; the committed seeds are only read.
    if ! "$build/fuzz_$target" "$work/$target" "$ONDARI_ROOT/tests/fuzz/corpus/$target" \
            -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
            -artifact_prefix="$work/$target-" >"$out" 2>&1; then
        tail -n 60 "$out" >&2
        log "fuzz_$target failed; the input is in $work (ls $work/$target-*)"
        exit 1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out")"
    printf '%-16s %8s runs in %ss, corpus %s inputs\n' "$target" "${runs:-?}" "$seconds" \
           "$(find "$work/$target" "$ONDARI_ROOT/tests/fuzz/corpus/$target" -type f | wc -l)"
done
rm -rf "$work"
