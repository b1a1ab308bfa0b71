#!/usr/bin/env bash
# Checks the Windows package: the game, the staff report program, the
# centre's service, its
# pictures and font and the research note at the top of the zip, with the
# font's licence and the libraries' notices; in both programs a manifest
# (per-monitor DPI awareness, UTF-8 code page, the Windows versions); programs that
# load only DLLs that every Windows has (the compiler's runtime is linked in);
# no SDL in ondari-report.exe; and ondari-report.exe under Wine, writing the
# report from the logs beside it and from a folder named in Korean.
#
#   windows_package_test.sh <path to ondari-windows.zip>
set -uo pipefail

zip="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_package_test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

(cd "$work" && cmake -E tar xf "$(realpath "$zip")") || check unpack "cannot unpack $zip"

missing=""
for entry in ondari.exe ondari-report.exe ondari-centre.exe RESEARCH_BASIS.md FONT_LICENSE.txt \
    THIRD_PARTY_NOTICES.txt assets/fonts/malgun.ttf; do
    [ -f "$work/$entry" ] || missing+=" $entry"
done
# the faces are drawn by the program: no picture files
[ ! -e "$work/assets/icons" ] || missing+=" (face pictures packed)"
check contents "${missing:-ok}"

# The font ships in the zip: its licence with it; each linked library's notice.
problems=""
grep -q 'SIL Open Font License' "$work/FONT_LICENSE.txt" 2>/dev/null || problems+=" FONT_LICENSE.txt holds no OFL;"
for library in SDL2 SDL2_ttf FreeType SDL2_image libpng zlib cpp-httplib libsodium OpenSSL; do
    grep -q "^$library " "$work/THIRD_PARTY_NOTICES.txt" 2>/dev/null || problems+=" no notice of $library;"
done
check licences_in_zip "${problems:-ok}"

# The manifest each program carries (resource type 24, name 1).
problems=""
for exe in ondari.exe ondari-report.exe ondari-centre.exe; do
    manifest="$(wrestool -x --raw -t 24 -n 1 "$work/$exe" 2>/dev/null | tr -d '\0')"
    for needed in '>PerMonitorV2' '>true/pm<' '>UTF-8<' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
        'level="asInvoker"'; do
        [[ "$manifest" == *"$needed"* ]] || problems+=" $exe: no $needed;"
    done
done
check manifests "${problems:-ok}"

# DLLs a plain Windows installation has; anything else would have to ship beside the program.
readonly SYSTEM_DLLS="advapi32.dll bcrypt.dll crypt32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
oleaut32.dll setupapi.dll shell32.dll user32.dll version.dll winmm.dll ws2_32.dll"
foreign=""
for exe in "$work"/*.exe; do
    while read -r dll; do
        dll="${dll,,}"
        [[ " ${SYSTEM_DLLS//$'\n'/ } " == *" $dll "* ]] || foreign+=" $(basename "$exe"):$dll"
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
done
check no_foreign_dlls "${foreign:-ok}"

# The report program reads and writes files only: no SDL is linked into it.
# SDL is linked statically, so its functions show in the symbol table; the
# game's own SDL shows that the table can tell.
sdl_symbols() { x86_64-w64-mingw32-nm "$1" 2>/dev/null | grep -c ' [A-Za-z] SDL_'; }
if [ "$(sdl_symbols "$work/ondari.exe")" -eq 0 ]; then
    check report_links_no_sdl "no SDL symbol in ondari.exe either: the symbol table cannot tell"
elif [ "$(sdl_symbols "$work/ondari-report.exe")" -ne 0 ]; then
    check report_links_no_sdl "ondari-report.exe holds $(sdl_symbols "$work/ondari-report.exe") SDL symbols"
else
    check report_links_no_sdl ok
fi

# The report program, run as a double click runs it (no arguments), over a
# session row and two answer rows beside it: one right, one wrong.
logs="$work/session_logs"
mkdir -p "$logs"
printf '%s\r\n' \
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score" \
    "novari_53_emotion_recognition,stopped,2026-03-02T10:00:00,2026-03-02T10:01:00,60,ko,0,1,1,0,0,1" \
    >"$logs/novari_53_emotion_recognition_sessions.csv"
printf '%s\r\n' \
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds" \
    "novari_53_emotion_recognition,2026-03-02T10:00:00,2026-03-02T10:00:20,1,1,woman,happy,happy;sad;calm,happy,1,4.0" \
    "novari_53_emotion_recognition,2026-03-02T10:00:00,2026-03-02T10:00:30,1,2,man,sad,angry;sad;calm,calm,0,6.0" \
    >"$logs/novari_53_emotion_recognition_answers.csv"
if command -v wine >/dev/null; then
    (cd "$work" && wine ./ondari-report.exe --no-open) >"$work/report_output.txt" 2>&1
    status=$?
    summary=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' \
              "$logs/ondari_report.html" 2>/dev/null)
    case "$status:$summary" in
        0:*'"sessions":{"total":1,"completed":0,"stopped":1}'*'"answers":{"total":2,"correct":1,'*)
            check report_under_wine ok ;;
        *) check report_under_wine "exit $status; $(tr -d '\r' <"$work/report_output.txt"); summary: ${summary:-none}" ;;
    esac

    # A folder and a page named in Korean, given on the command line of a PC
    # whose code page is Western (C.UTF-8 is code page 1252 to Wine): the
    # narrow arguments would lose the letters, the wide ones keep them.
    korean="옮긴 기록"
    mkdir -p "$work/$korean"
    cp "$logs"/novari_53_emotion_recognition_*.csv "$work/$korean/"
    (cd "$work" && LC_ALL=C.UTF-8 wine ./ondari-report.exe "$korean" --output "$korean/보고서.html" --no-open) \
        >"$work/report_output.txt" 2>&1
    status=$?
    summary=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' \
              "$work/$korean/보고서.html" 2>/dev/null)
    case "$status:$summary" in
        0:*'"sessions":{"total":1,'*) check report_korean_folder_under_wine ok ;;
        *) check report_korean_folder_under_wine "exit $status; $(tr -d '\r' <"$work/report_output.txt")" ;;
    esac

    # A Korean folder that is not there: said with its name, and a non-zero exit.
    (cd "$work" && LC_ALL=C.UTF-8 wine ./ondari-report.exe "없는 기록" --no-open) >"$work/report_output.txt" 2>&1
    status=$?
    said="$(tr -d '\r' <"$work/report_output.txt")"
    if [ "$status" -eq 3 ] && [[ "$said" == *"기록 폴더가 없습니다: 없는 기록"* ]] &&
        [[ "$said" == *"the log folder does not exist: 없는 기록"* ]]; then
        check report_missing_folder_under_wine ok
    else
        check report_missing_folder_under_wine "exit $status; $said"
    fi

    # Started with a console window of its own, as the Windows shortcut starts
    # it, a problem that stops the report is shown in a box as well: seen,
    # then closed with Return, and the program ends.
    if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
        cat >"$work/box.sh" <<'BOX'
# A Wine prefix of its own, begun on this display: the shared one may hold a
# session begun without a display, whose windows go nowhere. Its own home
# too, as Wine links the Windows desktop to the home folder.
export WINEPREFIX="$PWD/box_prefix" HOME="$PWD/box_home" WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
mkdir -p "$HOME"
timeout 300 wineboot --init >/dev/null 2>&1
wine wineconsole ./ondari-report.exe nosuch --no-open >/dev/null 2>&1 &
report=$!
box="$(timeout 60 xdotool search --sync --name '^온다리 기록 보기$' 2>/dev/null | head -n 1)"
if [ -n "$box" ]; then
    echo shown
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key --window "$box" Return
fi
timeout 30 tail --pid="$report" -f /dev/null || { echo "still running"; kill "$report"; }
timeout 30 wineserver -w || wineserver -k
BOX
        said="$(cd "$work" && timeout 420 xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/box.sh" 2>/dev/null)"
        if [ "$said" = shown ]; then
            check report_problem_box_under_wine ok
        else
            check report_problem_box_under_wine "box: ${said:-never shown}"
        fi
    fi
else
    check report_under_wine "wine is missing"
fi

report_checks
