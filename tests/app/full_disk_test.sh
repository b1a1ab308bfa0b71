#!/usr/bin/env bash
# The real program on a full disk: its session_logs folder is a tiny tmpfs
# that a filler file has filled (room for both of its logs once the filler goes). The first session's row is lost and said so
# on stderr, and no log file is left (no empty or half header to be glued
# onto later); once there is room, the next session's row comes with its
# header. Needs root to mount; skipped (not failed) where it cannot mount.
#
#   full_disk_test.sh <path to the ondari executable>
set -uo pipefail

readonly LOG_NAME="novari_53_emotion_recognition_sessions.csv"
readonly LOG_HEADER="game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score"
readonly HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

program="${1:-}"
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "usage: $0 <path to the ondari executable>" >&2
    exit 2
fi

PASSED=0
FAILED=0
result() {
    if [ -z "$2" ]; then
        echo "PASS $1"
        PASSED=$((PASSED + 1))
    else
        echo "  $1: $2"
        echo "FAIL $1"
        FAILED=$((FAILED + 1))
    fi
}

WORK="$(mktemp -d "${TMPDIR:-/tmp}/ondari_full_disk.XXXXXX")"
LOGS="$WORK/program/session_logs"
cleanup() {
    umount "$LOGS" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$LOGS"
cp "$program" "$WORK/program/ondari"
ln -s "$(cd "$(dirname "$program")" && pwd)/assets" "$WORK/program/assets"

if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=32k tmpfs "$LOGS" 2>/dev/null; then
    echo "SKIP full_disk: cannot mount a tmpfs here (needs root)"
    echo "0 passed, 0 failed, 1 skipped"
    exit 0
fi
head -c 65536 /dev/zero >"$LOGS/filler" 2>/dev/null

play() {
    rm -rf "$WORK/out"
    mkdir -p "$WORK/out"
    (cd "$WORK" && timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" \
        bash "$HERE/one_answer_session.sh" "$WORK/program/ondari" "$WORK/out" keyboard)
    if [ -f "$WORK/out/problem.txt" ]; then
        cat "$WORK/out/problem.txt"
    elif [ "$(cat "$WORK/out/status.txt" 2>/dev/null)" != 0 ]; then
        echo "the program ended with status $(cat "$WORK/out/status.txt" 2>/dev/null)"
    fi
}

problem=$(play)
if [ -z "$problem" ]; then
    if ! grep -q "$LOG_NAME is lost" "$WORK/out/stderr.txt"; then
        problem="no report of the lost row on stderr: $(cat "$WORK/out/stderr.txt")"
    elif [ "$(ls -A "$LOGS")" != filler ]; then
        problem="the full folder holds more than the filler: $(ls -A "$LOGS" | tr '\n' ' ')"
    fi
fi
result first_row_on_a_full_disk_leaves_no_file "$problem"

rm "$LOGS/filler"
problem=$(play)
if [ -z "$problem" ]; then
    mapfile -t lines < <(tr -d '\r' <"$LOGS/$LOG_NAME" 2>/dev/null)
    IFS=, read -r -a row <<<"${lines[1]:-}"
    if [ "${#lines[@]}" -ne 2 ] || [ "${lines[0]}" != "$LOG_HEADER" ]; then
        problem="expected the header and one row, found: $(cat "$LOGS/$LOG_NAME" 2>/dev/null)"
    elif [ "${row[1]}" != stopped ] || [ $((row[7] + row[8])) -ne 1 ]; then
        problem="expected a stopped row with one answer: ${lines[1]}"
    fi
fi
result next_row_with_room_comes_with_its_header "$problem"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
