#!/usr/bin/env bash
# Reading aloud in the Windows build, run under Wine. Wine's speech API has
# no Korean voice, so the game, with reading aloud switched on, must find
# none, say so, and play on: the first question starts all the same.
#
#   windows_read_aloud_test.sh <read_aloud_speaker.exe>
#
# Uses the caller's WINEPREFIX when it has one, else a prefix of its own.
set -uo pipefail

speaker="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_windows_voice.XXXXXX")"
own_prefix=""
if [ -z "${WINEPREFIX:-}" ]; then
    own_prefix="$work/wineprefix"
    export WINEPREFIX="$own_prefix"
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    [ -n "$own_prefix" ] && wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The log folder by a relative name: the same path under Wine as here.
cd "$work" || exit 1
timeout 240 wine "$speaker" game_logs </dev/null >"$work/speaker.out" 2>"$work/speaker.err"
status=$?
# Wine ends lines with CR.
tr -d '\r' <"$work/speaker.out" >"$work/speaker.txt"

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
[ "$status" -eq 0 ] || fail "the game did not play on (exit $status): $(cat "$work/speaker.txt" "$work/speaker.err")"
grep -q '^voice: none$' "$work/speaker.txt" || fail "a Korean voice under Wine? $(cat "$work/speaker.txt")"
grep -q '^state: playing switch: no_voice$' "$work/speaker.txt" ||
    fail "the switch did not say no voice: $(cat "$work/speaker.txt")"

if [ "$failures" -gt 0 ]; then
    echo "0 passed, $failures failed"
    exit 1
fi
echo "PASS windows_read_aloud_test"
