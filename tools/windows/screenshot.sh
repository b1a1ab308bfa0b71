#!/usr/bin/env bash
# The Windows program's picture: the package unpacked, ondari.exe started
# under Wine on an Xvfb display (1920x1080 unless told), a game begun with Space, and its
# window taken once the first question stands still.
#
#   tools/windows/screenshot.sh ZIP [OUTPUT.png]
#       (default output: docs/screens/windows/question_wine_1440x900.png)
#
#   ONDARI_WINE_DPI=144  Windows' display scaling for the shot, in dots per
#                        inch: 96 is 100 % (the default), 120 is 125 %, 144
#                        is 150 %, 192 is 200 %. The program declares itself
#                        DPI-aware, so it is drawn in the display's own pixels,
#                        its window as large as the scaling makes it.
#   ONDARI_WINE_SCREEN=3840x2160  the display's size (default 1920x1080): a
#                        scaled window that would not fit a small display is
#                        drawn at a smaller scale.
#
# Waits for the window and its frames with generous bounds (a loaded machine
# may take a minute to start Wine), never for a fixed time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

readonly IMPORT=/usr/bin/import

# ---------------------------------------------------------------- outer run --

outer_main() {
    local zip="$1" out="${2:-$ONDARI_ROOT/docs/screens/windows/question_wine_1440x900.png}"
    [ -f "$zip" ] || { log "no package at $zip: build it with tools/windows/package.sh"; exit 1; }
    zip="$(realpath "$zip")"
    out="$(realpath -m "$out")"
    local work
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_wine_shot.XXXXXX")"
    export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # shellcheck disable=SC2064 # the directory is known now
    trap "timeout 30 wineserver -k 2>/dev/null; rm -rf '$work'" EXIT
    mkdir -p "$work/program" "$(dirname "$out")"
    (cd "$work/program" && cmake -E tar xf "$(realpath "$zip")")
    timeout 300 wineboot --init >/dev/null 2>&1
    local dpi="${ONDARI_WINE_DPI:-96}"
    [[ "$dpi" =~ ^[0-9]+$ ]] || { log "ONDARI_WINE_DPI must be a number of dots per inch (got '$dpi')"; exit 2; }
    if [ "$dpi" != 96 ]; then
        # Where winecfg keeps its "Screen resolution" setting.
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    fi
    timeout 60 wineserver -w 2>/dev/null || true
    local screen="${ONDARI_WINE_SCREEN:-1920x1080}"
    [[ "$screen" =~ ^[0-9]+x[0-9]+$ ]] || { log "ONDARI_WINE_SCREEN must be WIDTHxHEIGHT (got '$screen')"; exit 2; }
    timeout 300 xvfb-run -a -s "-screen 0 ${screen}x24" \
        bash "${BASH_SOURCE[0]}" --inside "$work/program/ondari.exe" "$work/shot.png"
    mv "$work/shot.png" "$out"
    log "wrote $out"
}

# ---------------------------------------------------------- inside Xvfb ------

# Polls a condition every 0.2 s up to the given number of seconds.
wait_until() {
    local seconds="$1" deadline
    shift
    deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt "$deadline" ] || { log "gave up waiting for: $*"; return 1; }
        sleep 0.2
    done
}

shot_hash() { timeout 20 "$IMPORT" -window "$WID" -format '%#' info: 2>/dev/null; }
drawn() { [ "$(timeout 20 "$IMPORT" -window "$WID" -format '%[fx:standard_deviation > 0.02]' info: 2>/dev/null)" = 1 ]; }
differs_from() { local now; now="$(shot_hash)" && [ -n "$now" ] && [ "$now" != "$1" ]; }
# Two shots a moment apart alike: the frame stands still.
stands_still() {
    local a b
    a="$(shot_hash)" && sleep 0.5 && b="$(shot_hash)" && [ -n "$a" ] && [ "$a" = "$b" ]
}

inside_main() {
    local program="$1" out="$2"
    (cd "$(dirname "$program")" && exec wine "$program" >/dev/null 2>&1) &
    local pid=$!
    WID=$(timeout 120 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' | head -n 1)
    [ -n "$WID" ] || { log "no window named Ondari"; exit 1; }
    timeout 10 xdotool windowfocus --sync "$WID" 2>/dev/null || timeout 10 xdotool windowfocus "$WID"
    wait_until 120 drawn
    wait_until 60 stands_still
    local menu
    menu="$(shot_hash)"
    timeout 10 xdotool key --clearmodifiers space
    wait_until 60 differs_from "$menu"
    wait_until 60 stands_still
    timeout 20 "$IMPORT" -window "$WID" "$out"
    timeout 20 wine taskkill /im ondari.exe >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
}

if [ "${1:-}" = --inside ]; then
    shift
    inside_main "$@"
else
    [ $# -ge 1 ] || { echo "usage: $0 ZIP [OUTPUT.png]" >&2; exit 2; }
    outer_main "$@"
fi
