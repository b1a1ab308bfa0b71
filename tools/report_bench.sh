#!/usr/bin/env bash
# The staff report over a made-up centre's five years (bench/report/
# centre_logs.cpp: some 21 500 sessions and 1.3 million answer rows, with
# players): ondari-report's time, peak memory and page, and Debian's pandas
# reading the same session and answer logs for the same figures
# (bench/report/pandas_yardstick.py), run in turn in the same run. The
# machine's load is printed before and after: on a shared machine, run it when
# it is quiet.
#
#   tools/report_bench.sh [RUNS]        (default 5 of each)
#
# The logs are written once to $ONDARI_CENTRE_DIR (default /tmp/ondari-centre).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
runs="${1:-5}"
build="$ONDARI_ROOT/build-release"
data="${ONDARI_CENTRE_DIR:-/tmp/ondari-centre}"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_report_bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ondari-report centre_logs >/dev/null
if [ ! -s "$data/novari_53_emotion_recognition_answers.csv" ]; then
    log "writing the centre's logs to $data"
    "$build/centre_logs" "$data"
fi

echo "## The logs"
for f in sessions answers players; do
    file="$data/novari_53_emotion_recognition_$f.csv"
    printf '%-9s %8d rows  %6.1f MB\n' "$f" "$(($(wc -l <"$file") - 1))" "$(awk "BEGIN {print $(stat -c %s "$file") / 1e6}")"
done
echo
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# time(1)'s elapsed seconds, CPU seconds and peak resident memory (KB).
timed() { /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out" 2>&1 && cat "$work/time"; }
: >"$work/report"
: >"$work/pandas"
for _ in $(seq "$runs"); do
    timed "$build/ondari-report" "$data" --no-open --output "$work/report.html" >>"$work/report"
    timed /usr/bin/python3 "$ONDARI_ROOT/bench/report/pandas_yardstick.py" "$data" >>"$work/pandas"
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
tail -n 1 "$work/out"

# Median, lowest and highest of a column.
stats() {
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo
echo "## $runs runs each, in turn: median (lowest-highest)"
printf '%-14s %-22s %-22s %s\n' "" "elapsed s" "CPU s (user)" "peak memory MB"
for who in report pandas; do
    awk '{ $4 = $4 / 1024; print }' "$work/$who" >"$work/$who.mb"
    printf '%-14s %-22s %-22s %s\n' "$([ $who = report ] && echo ondari-report || echo pandas)" \
        "$(stats "$work/$who.mb" 1)" "$(stats "$work/$who.mb" 2)" "$(stats "$work/$who.mb" 4)"
done
echo
printf 'page: %.2f MB (%d bytes)\n' "$(awk "BEGIN {print $(stat -c %s "$work/report.html") / 1048576}")" \
    "$(stat -c %s "$work/report.html")"
awk -v r="$(median "$work/report" 1)" -v p="$(median "$work/pandas" 1)" \
    -v rc="$(median "$work/report" 2)" -v pc="$(median "$work/pandas" 2)" \
    'BEGIN { printf "ondari-report is %.1f x as fast as pandas (medians of the elapsed times; of the CPU times %.1f x)\n", p / r, pc / rc }'
