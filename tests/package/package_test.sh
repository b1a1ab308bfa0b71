#!/usr/bin/env bash
# The Debian package as a care centre gets it: lintian finds no error or warning, the
# launcher is valid, and the program unpacked from it (dpkg -x) and run by a
# normal user under Xvfb keeps that user's session log in the user's data
# folder, writing nothing beside the program and saying nothing on stderr.
#
#   package_test.sh <ondari_VERSION_amd64.deb>
#
# Each check prints "PASS name" or "FAIL name" after its reasons; the last
# line counts them.
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"
readonly LOG_NAME="${GAME_KEY}_sessions.csv"
readonly LOG_HEADER="game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score"
readonly HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

PASSED=0
FAILED=0
pass() {
    echo "PASS $1"
    PASSED=$((PASSED + 1))
}
fail() {
    echo "  $1: $2"
    echo "FAIL $1"
    FAILED=$((FAILED + 1))
}

# ---------------------------------------------------------------- outer run --

deb="${1:-}"
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "usage: $0 <ondari_VERSION_amd64.deb> (got: ${deb:-nothing})" >&2
    exit 2
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/ondari_package_test.XXXXXX")"
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

# lintian: no error and no warning; notes below those are shown.
if lintian_output=$(lintian --fail-on error,warning "$deb" 2>&1); then
    [ -n "$lintian_output" ] && echo "$lintian_output" | sed 's/^/  lintian: /'
    pass lintian_clean
else
    fail lintian_clean "$(echo "$lintian_output" | grep -E '^[EW]: ' | head -n 20)"
fi

# The description as written, every semicolon and quote in its place.
expected_description="training game: pick the feeling a drawn face shows
 Ondari is a calm training game for older adults that exercises social
 cognition. It shows a drawn face and asks which feeling it shows, from three
 or four Korean names of feelings; a game is 20 levels of 5 questions. It is
 played with a mouse, a touch screen or the keyboard, in large type.
 Every play session adds one row to a CSV log that care staff can read, and
 every answer one row to an answer log; ondari-report (the launcher
 \"Ondari records\") turns both into a report for the staff in the browser."
description="$(dpkg-deb -f "$deb" Description)"
if [ "$description" = "$expected_description" ]; then
    pass description_as_written
else
    fail description_as_written "apt show reads: $description"
fi

ROOT="$WORK/root"
mkdir -p "$ROOT"
if ! dpkg -x "$deb" "$ROOT"; then
    fail unpack "dpkg -x failed"
    echo "$PASSED passed, $FAILED failed"
    exit 1
fi

# Installed programs are not theirs to write, also when this test is not root.
chmod a-w "$ROOT/usr/lib/ondari"

# What a desktop needs: the command, the launcher and the icon at every size.
problems=""
[ "$(readlink -f "$ROOT/usr/games/ondari")" = "$ROOT/usr/lib/ondari/ondari" ] ||
    problems+=" usr/games/ondari does not lead to usr/lib/ondari/ondari;"
for size in 16 24 32 48 64 128 256 512; do
    [ -f "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/ondari.png" ] || problems+=" no ${size}x${size} icon;"
done
[ -f "$ROOT/usr/share/icons/hicolor/scalable/apps/ondari.svg" ] || problems+=" no SVG icon;"
# The font is fonts-nanum's, by a relative link (which leads nowhere in this
# unpacked tree: the program then takes the same face from the system).
[[ "$(readlink "$ROOT/usr/lib/ondari/assets/fonts/malgun.ttf")" == ../../../../share/fonts/truetype/nanum/*.ttf ]] ||
    problems+=" the font is no relative link to fonts-nanum's;"
# the faces are drawn by the program: no picture files
[ ! -e "$ROOT/usr/lib/ondari/assets/icons" ] || problems+=" face pictures packed;"
# The font's licence and the libraries' notices, as the Windows zip has them.
grep -q 'SIL Open Font License' "$ROOT/usr/share/doc/ondari/FONT_LICENSE.txt" 2>/dev/null ||
    problems+=" no font licence in usr/share/doc/ondari;"
for library in SDL2 SDL2_ttf FreeType SDL2_image libpng zlib; do
    grep -q "^$library " "$ROOT/usr/share/doc/ondari/THIRD_PARTY_NOTICES.txt" 2>/dev/null ||
        problems+=" no notice of $library;"
done
[ "$(readlink -f "$ROOT/usr/games/ondari-report")" = "$ROOT/usr/lib/ondari/ondari-report" ] ||
    problems+=" usr/games/ondari-report does not lead to usr/lib/ondari/ondari-report;"
if [ -z "$problems" ]; then pass package_contents; else fail package_contents "$problems"; fi

# The centre's service: its command, its manual page, its unit (not enabled).
centre_problems=""
[ "$(readlink -f "$ROOT/usr/games/ondari-centre")" = "$ROOT/usr/lib/ondari/ondari-centre" ] ||
    centre_problems+=" usr/games/ondari-centre does not lead to usr/lib/ondari/ondari-centre;"
[ -f "$ROOT/usr/share/man/man8/ondari-centre.8.gz" ] || centre_problems+=" no manual page of ondari-centre;"
grep -qs '^ExecStart=/usr/games/ondari-centre ' "$ROOT"/{,usr/}lib/systemd/system/ondari-centre.service ||
    centre_problems+=" no systemd unit starting usr/games/ondari-centre;"
if [ -z "$centre_problems" ]; then pass centre_contents; else fail centre_contents "$centre_problems"; fi
report_desktop="$ROOT/usr/share/applications/ondari-report.desktop"
if validation=$(desktop-file-validate "$report_desktop" 2>&1) && ! grep -q 'error:' <<<"$validation" &&
    grep -qx 'Name\[ko\]=온다리 기록 보기' "$report_desktop"; then
    pass report_launcher_valid
else
    fail report_launcher_valid "${validation:-no launcher named 온다리 기록 보기}"
fi
desktop_file="$ROOT/usr/share/applications/ondari.desktop"
if validation=$(desktop-file-validate "$desktop_file" 2>&1) && ! grep -q 'error:' <<<"$validation"; then
    [ -n "$validation" ] && echo "$validation" | sed 's/^/  desktop-file-validate: /'
    pass desktop_file_valid
else
    fail desktop_file_valid "$validation"
fi

# The unpacked program, run by a user who cannot write beside it.
HOME_DIR="$WORK/home"
OUT="$WORK/out"
mkdir -p "$HOME_DIR" "$OUT"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$HOME_DIR" "$OUT"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" "${as_user[@]}" \
    timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash "$HERE/../app/one_answer_session.sh" "$ROOT/usr/games/ondari" "$OUT" mouse

name=normal_user_log_in_data_folder
log="$HOME_DIR/.local/share/ondari/session_logs/$LOG_NAME"
if [ -f "$OUT/problem.txt" ]; then
    fail "$name" "$(cat "$OUT/problem.txt")"
elif [ "$(cat "$OUT/status.txt" 2>/dev/null)" != 0 ]; then
    fail "$name" "the program ended with status $(cat "$OUT/status.txt" 2>/dev/null)"
elif [ ! -f "$log" ]; then
    fail "$name" "no log at $log; the program said: $(cat "$OUT/stderr.txt")"
else
    mapfile -t lines < <(tr -d '\r' <"$log")
    IFS=, read -r -a row <<<"${lines[1]:-}"
    if [ "${#lines[@]}" -ne 2 ] || [ "${lines[0]}" != "$LOG_HEADER" ]; then
        fail "$name" "expected the header and one row, found: $(cat "$log")"
    elif [ "${row[1]}" != stopped ] || [ $((row[7] + row[8])) -ne 1 ]; then
        fail "$name" "expected a stopped row with one answer: ${lines[1]}"
    elif [ -s "$OUT/stderr.txt" ]; then
        fail "$name" "the data folder is an installed program's normal place, yet stderr said: $(cat "$OUT/stderr.txt")"
    else
        pass "$name"
    fi
fi
# The staff report, by the same user: it reads the logs in the user's data
# folder and leaves the page there, since nothing beside the program is theirs.
env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" "${as_user[@]}" \
    "$ROOT/usr/games/ondari-report" --no-open >"$WORK/report_out.txt" 2>&1
report="$HOME_DIR/.local/share/ondari/session_logs/ondari_report.html"
if [ ! -f "$report" ]; then
    fail staff_report "no report at $report: $(cat "$WORK/report_out.txt")"
elif ! grep -q '"sessions":{"total":1,"completed":0,"stopped":1},"answers":{"total":1,' "$report" ||
    ! grep -q '"answer_rows":1,' "$report" || ! grep -q '"rows_skipped":0[,}]' "$report"; then
    fail staff_report "the report's figures are not those of the one-answer session"
else
    pass staff_report
fi
# The launcher's "엑셀로 저장": the workbook beside the report, in the user's data folder.
env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" "${as_user[@]}" \
    "$ROOT/usr/games/ondari-report" --spreadsheet --no-open >"$WORK/workbook_out.txt" 2>&1
workbook="$HOME_DIR/.local/share/ondari/session_logs/ondari_report.xlsx"
if grep -qx 'Name\[ko\]=엑셀로 저장' "$report_desktop" && grep -qx 'Exec=ondari-report --spreadsheet' "$report_desktop" &&
    [ "$(head -c 2 "$workbook" 2>/dev/null)" = PK ]; then
    pass staff_workbook
else
    fail staff_workbook "no 엑셀로 저장 in the launcher, or no workbook at $workbook: $(cat "$WORK/workbook_out.txt")"
fi
if [ -e "$ROOT/usr/lib/ondari/session_logs" ]; then
    fail nothing_beside_the_program "$ROOT/usr/lib/ondari/session_logs exists"
else
    pass nothing_beside_the_program
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
