#!/usr/bin/env bash
# A resident whose name a spreadsheet would run as a formula, on the real
# program under Xvfb: --player '=HYPERLINK(...)', one answer, Escape, and the
# same name once more. Then the residents' list holds the name as a text cell
# ("'=..."), the players file and the answer log name the person by id alone,
# LibreOffice converting each of them sees no formula and the list's cell as
# text, the list still holds one person,
# and ondari-report reads the name back exactly as it was given.
#
#   spreadsheet_cells_test.sh <ondari> <ondari-report>
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"
readonly NAME='=HYPERLINK("http://x.y/","a")'
# The cell as written: quoted, inner quotes doubled, after one single quote.
readonly CELL='"'"'"'=HYPERLINK(""http://x.y/"",""a"")"'

if [ "${1:-}" != --inside ]; then
    if ! { [ $# -eq 2 ] && [ -x "$1" ] && [ -x "$2" ]; }; then
        echo "usage: $0 <ondari> <ondari-report>" >&2
        exit 2
    fi
    for tool in xvfb-run xauth xdotool libreoffice; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_cells_app.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/program"
    cp "$1" "$work/program/ondari"
    cp "$2" "$work/program/ondari-report"
    cp -r "$(dirname "$1")/assets" "$work/program/assets"
    timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work"
    exit $?
fi

work="$2"
logs="$work/logs"
mkdir -p "$logs"
answers_file="$logs/${GAME_KEY}_answers.csv"
sessions_file="$logs/${GAME_KEY}_sessions.csv"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/drive_program.sh"

# One answer with Space for NAME, then Escape and the end of the program.
play_once() {
    "$work/program/ondari" --player "$NAME" --log-dir "$logs" >>"$work/output.txt" 2>&1 &
    pid=$!
    wid=$(timeout 90 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
    if [ -n "$wid" ]; then
        sleep 1
        answer_once
    fi
    stop_program
}

play_once
play_once
check_status two_answers "$([ "$(rows "$answers_file")" -eq 2 ]; echo $?)" \
    "$(rows "$answers_file") answer rows; the program said: $(cat "$work/output.txt")"

# The list holds the name only as the guarded cell, and one person; the
# players file and the answer log hold no name at all.
for file in residents players answers; do
    path="$logs/${GAME_KEY}_$file.csv"
    bare=$(tail -n +2 "$path" | tr -d '\r' | grep -c -F -e ",$NAME" -e "$NAME," || true)
    cells=$(tail -n +2 "$path" | grep -c -F -e "$CELL" || true)
    wanted=0
    [ "$file" = residents ] && wanted=1
    check_status "${file}_cell" "$([ "$bare" -eq 0 ] && [ "$cells" -eq "$wanted" ]; echo $?)" "$(cat -A "$path")"
done
check_status one_resident "$([ "$(rows "$logs/${GAME_KEY}_residents.csv")" -eq 1 ]; echo $?)" \
    "$(cat -A "$logs/${GAME_KEY}_residents.csv")"

# A spreadsheet opens every file with the cell as text, never as a formula.
for file in residents players answers sessions; do
    path="$logs/${GAME_KEY}_$file.csv"
    rm -rf "$work/converted"
    timeout 120 libreoffice -env:UserInstallation="file://$work/office" --headless --convert-to fods \
        --outdir "$work/converted" "$path" >"$work/office.txt" 2>&1
    converted="$work/converted/${GAME_KEY}_$file.fods"
    check_status "${file}_opened" "$([ -s "$converted" ]; echo $?)" "$(cat "$work/office.txt")"
    check_status "${file}_no_formula" "$(! grep -q 'table:formula=' "$converted"; echo $?)" \
        "$(grep -o 'table:formula="[^"]*"' "$converted" | head -3)"
    if [ "$file" = residents ]; then
        check_status "${file}_text" "$(grep -q -F "<text:p>&apos;=HYPERLINK(&quot;http://x.y/&quot;,&quot;a&quot;)</text:p>" "$converted"; echo $?)" \
            "$(grep -o '<text:p>[^<]*HYPERLINK[^<]*</text:p>' "$converted" | head -3)"
    fi
done

# The report reads the name back as it was given.
"$work/program/ondari-report" --no-open "$logs" >"$work/report_output.txt" 2>&1
check_status report_written "$?" "$(cat "$work/report_output.txt")"
people=$(/usr/bin/python3 -c '
import json, sys
tag = "<script type=\"application/json\" id=\"ondari-summary\">"
html = open(sys.argv[1], encoding="utf-8").read()
start = html.index(tag) + len(tag)
summary = json.loads(html[start:html.index("</script>", start)])
print("skipped=%s" % summary.get("rows_skipped"), *sorted(
    "%s=%s" % (p.get("name"), p.get("sessions", {}).get("total")) for p in summary["people"]))
' "$logs/ondari_report.html" 2>&1)
check_status report_names "$([ "$people" = "skipped=0 $NAME=2" ]; echo $?)" "$people"

report_checks
