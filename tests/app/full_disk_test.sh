#!/usr/bin/env bash
# The real program on a full disk: its session_logs folder is a tiny tmpfs
# that a filler file has filled (room for both of its logs once the filler
# goes). The first session's row cannot go in: it waits in a journal in the
# user's data folder, said so on stderr, and the full folder keeps no log
# file (no empty or half header to be glued onto later) and no journal. Once
# there is room, the next start puts the waiting row in, with the header,
# and then the new session's row. With no data folder either, the row is
# said lost. Needs root to mount; skipped (not failed) where it cannot mount.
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

# One session of one answer; $1 is the user's data folder.
play() {
    rm -rf "$WORK/out"
    mkdir -p "$WORK/out"
    (cd "$WORK" && XDG_DATA_HOME="$1" timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" \
        bash "$HERE/one_answer_session.sh" "$WORK/program/ondari" "$WORK/out" keyboard)
    if [ -f "$WORK/out/problem.txt" ]; then
        cat "$WORK/out/problem.txt"
    elif [ "$(cat "$WORK/out/status.txt" 2>/dev/null)" != 0 ]; then
        echo "the program ended with status $(cat "$WORK/out/status.txt" 2>/dev/null)"
    fi
}

# One session on the full disk with $1 as the data folder: stderr must say
# what matches $2, and the full folder must keep nothing but the filler.
play_on_the_full_disk() {
    local problem
    problem=$(play "$1")
    if [ -z "$problem" ]; then
        if ! grep -q "$2" "$WORK/out/stderr.txt"; then
            problem="stderr does not say '$2': $(cat "$WORK/out/stderr.txt")"
        elif [ "$(ls -A "$LOGS")" != filler ]; then
            problem="the full folder holds more than the filler: $(ls -A "$LOGS" | tr '\n' ' ')"
        fi
    fi
    echo "$problem"
}

touch "$WORK/nowhere"  # a file where the data folder's parent should be
result row_with_nowhere_to_wait_is_said_lost "$(play_on_the_full_disk "$WORK/nowhere/data" "$LOG_NAME is lost")"
result row_on_a_full_disk_waits_in_the_data_folder \
    "$(play_on_the_full_disk "$WORK/data" "$LOG_NAME cannot be written now.*it waits in $WORK/data/")"

rm "$LOGS/filler"
problem=$(play "$WORK/data")
if [ -z "$problem" ]; then
    mapfile -t lines < <(tr -d '\r' <"$LOGS/$LOG_NAME" 2>/dev/null)
    IFS=, read -r -a first <<<"${lines[1]:-}"
    IFS=, read -r -a second <<<"${lines[2]:-}"
    if [ "${#lines[@]}" -ne 3 ] || [ "${lines[0]}" != "$LOG_HEADER" ]; then
        problem="expected the header and two rows, found: $(cat "$LOGS/$LOG_NAME" 2>/dev/null)"
    elif [ "${first[1]}" != stopped ] || [ $((first[7] + first[8])) -ne 1 ] || [ "${second[1]}" != stopped ] ||
        [ $((second[7] + second[8])) -ne 1 ] || [[ ! "${first[2]}" < "${second[2]}" ]]; then
        problem="expected the waiting row and then the new one, each stopped with one answer: ${lines[*]:1}"
    elif [ -n "$(find "$WORK/data" -name '*.journal*')" ]; then
        problem="a journal is left in the data folder: $(find "$WORK/data" -name '*.journal*')"
    fi
fi
result waiting_row_goes_in_first_once_there_is_room "$problem"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
