#!/usr/bin/env bash
# Checks the Windows program at Windows' display scalings: unpacked from the
# package and started under Wine on a 3840x2160 Xvfb display at 96, 120, 144
# and 192 dots per inch (100, 125, 150 and 200 %), its window takes the same
# share of the screen each time: 1440 x 900 layout units in as many pixels
# as the scaling gives them, drawn in the display's own pixels.
#
#   windows_scaling_test.sh <path to ondari-windows.zip>
#
# A Wine prefix of its own: the scaling is a setting of the prefix, which the
# other tests share. Waits with generous bounds, never for a fixed time.
set -uo pipefail

readonly DISPLAY_SIZE=3840x2160

wait_until() {
    local seconds="$1" deadline
    shift
    deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

drawn() {
    [ "$(timeout 20 import -window "$WID" -format '%[fx:standard_deviation > 0.02]' info: 2>/dev/null)" = 1 ]
}

# Inside Xvfb: the program started at each scaling, its window measured once drawn.
inside_main() {
    local program="$1" dpi pid
    for dpi in 96 120 144 192; do
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        (cd "$(dirname "$program")" && exec wine "$program" >/dev/null 2>&1) &
        pid=$!
        WID=$(timeout 120 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' | head -n 1)
        if [ -z "$WID" ]; then
            echo "$dpi none"
        elif ! wait_until 120 drawn; then
            echo "$dpi blank"
        else
            eval "$(xdotool getwindowgeometry --shell "$WID")"
            echo "$dpi ${WIDTH}x${HEIGHT}"
        fi
        timeout 20 wine taskkill /im ondari.exe >/dev/null 2>&1
        timeout 30 tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null
        timeout 60 wineserver -w 2>/dev/null
    done
}

if [ "${1:-}" = --inside ]; then
    inside_main "$2"
    exit 0
fi

zip="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
for tool in wine xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { check tools "$tool is missing"; report_checks; exit; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_scaling_test.XXXXXX")"
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
trap 'timeout 30 wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$HOME"
if ! (cd "$work/program" && cmake -E tar xf "$zip"); then
    check unpack "cannot unpack $zip"
    report_checks
    exit
fi
timeout 300 wineboot --init >/dev/null 2>&1
timeout 60 wineserver -w 2>/dev/null

measured="$(timeout 900 xvfb-run -a -s "-screen 0 ${DISPLAY_SIZE}x24" bash "${BASH_SOURCE[0]}" --inside \
    "$work/program/ondari.exe" 2>/dev/null)"
echo "window per DPI: $(echo "$measured" | tr '\n' ' ')"
problems=""
for dpi in 96 120 144 192; do
    expected="$((1440 * dpi / 96))x$((900 * dpi / 96))"
    got="$(echo "$measured" | awk -v d="$dpi" '$1 == d { print $2 }')"
    [ "$got" = "$expected" ] || problems+=" at $dpi DPI ${got:-nothing}, not $expected;"
done
check window_follows_the_scaling "${problems:-ok}"
report_checks
