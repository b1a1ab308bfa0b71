#!/usr/bin/env bash
# A resident's check-ups on the real program under Xvfb (--player 김순자):
#   K starts one; each face is answered with the arrow keys and Space, every
#   key pressed as soon as the row before it is written (an answer's message
#   would swallow it); 36 faces, then the closing screen;
#   a second one, left with Escape after three faces;
#   a third one, whole.
# Then the files (session rows completed, stopped, completed; 75 answer rows
# of mode checkup, each offering all six moods) and ondari-report's summary:
# three check-ups, the stopped one marked so, the change over the faces, and
# no training session or answer.
#
# With ONDARI_SCREENSHOT_DIR set it also leaves there the check-up's first
# face (checkup_question_1440x900.png), its closing screen
# (checkup_thanks_1440x900.png), the menu after it (checkup_menu_1440x900.png) and the resident's report section with two
# check-ups four weeks apart (report_checkups.png: the logs copied without
# the stopped one, the first moved back 28 days).
#
#   checkup_program_test.sh <ondari> <ondari-report>
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"

if [ "${1:-}" != --inside ]; then
    if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
        echo "usage: $0 <ondari> <ondari-report>" >&2
        exit 2
    fi
    for tool in xvfb-run xauth xdotool; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_checkup_app.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/program"
    cp "$1" "$work/program/ondari"
    cp "$2" "$work/program/ondari-report"
    cp -r "$(dirname "$1")/assets" "$work/program/assets"
    timeout 500 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work"
    exit $?
fi

work="$2"
program="$work/program"
logs="$work/logs"
mkdir -p "$logs"
sessions_file="$logs/${GAME_KEY}_sessions.csv"
answers_file="$logs/${GAME_KEY}_answers.csv"
shots="${ONDARI_SCREENSHOT_DIR:-}"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
rows() { [ -f "$1" ] && tail -n +2 "$1" | grep -c . || echo 0; }

(cd "$work" && exec "$program/ondari" --player 김순자 --log-dir "$logs" >"$work/output.txt" 2>&1) &
pid=$!
wid=$(timeout 60 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
    echo "FAIL window: no game window; the program said: $(cat "$work/output.txt")"
    echo "0 passed, 1 failed"
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 1

shoot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window "$wid" "$shots/$1"; }
key() { timeout 5 xdotool key --window "$wid" "$@"; }

# The check-up's fixed order (game/checkup.cpp): face i (from 0) shows mood
# (slot * 5 + round * 2) % 6 of happy sad angry surprised worried calm, whose
# word is the button of that index, three to a row.
mood_of_face() { echo $(( ((($1 % 6) * 5) + ($1 / 6) * 2) % 6 )); }

# Answers faces from..to-1: right where `right_when` (an arithmetic test of
# i) holds, else the word after the right one. One key press each; the row
# must come within two seconds.
answer_faces() {
    local from="$1" to="$2" right_when="$3" i mood pick before keys
    for ((i = from; i < to; i++)); do
        mood=$(mood_of_face "$i")
        if (( right_when )); then pick=$mood; else pick=$(( (mood + 1) % 6 )); fi
        keys=()
        for ((k = 0; k < pick % 3; k++)); do keys+=(Right); done
        [ "$pick" -ge 3 ] && keys+=(Down)
        before=$(rows "$answers_file")
        [ ${#keys[@]} -gt 0 ] && key "${keys[@]}"
        key space
        for _ in $(seq 40); do [ "$(rows "$answers_file")" -gt "$before" ] && break; sleep 0.05; done
        if [ "$(rows "$answers_file")" -le "$before" ]; then
            echo "  face $((i + 1)): no row after its key"
            return 1
        fi
    done
}

key k
sleep 1
shoot checkup_question_1440x900.png
answer_faces 0 36 'i % 2 == 0'
check_status first_checkup_answered "$?" "$(rows "$answers_file") answer rows"
sleep 1
shoot checkup_thanks_1440x900.png
key space
sleep 0.5
shoot checkup_menu_1440x900.png
key k
sleep 0.5
answer_faces 0 3 1
key Escape
sleep 0.5
key k
sleep 0.5
answer_faces 0 36 'i % 3 != 2'
check_status third_checkup_answered "$?" "$(rows "$answers_file") answer rows"
key space
sleep 0.5
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

statuses=$(tail -n +2 "$sessions_file" | tr -d '\r' | cut -d, -f2 | tr '\n' ' ')
check_status session_rows "$([ "$statuses" = "completed stopped completed " ]; echo $?)" "$statuses"
modes=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, '{ print $15 }' | sort | uniq -c | tr -s ' ')
check_status checkup_rows "$([ "$modes" = " 75 checkup" ]; echo $?)" "$modes"
offered=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, '$8 != "happy;sad;angry;surprised;worried;calm"' | grep -c .)
check_status all_six_words "$([ "$offered" -eq 0 ]; echo $?)" "$offered rows offered fewer"
check_status no_name_in_logs "$(! grep -q 김순자 "$sessions_file" "$answers_file"; echo $?)" "a name in the logs"

"$program/ondari-report" --no-open "$logs" >"$work/report_output.txt" 2>&1
check_status report_written "$?" "$(cat "$work/report_output.txt")"
summary=$(/usr/bin/python3 -c '
import json, sys
tag = "<script type=\"application/json\" id=\"ondari-summary\">"
html = open(sys.argv[1], encoding="utf-8").read()
start = html.index(tag) + len(tag)
s = json.loads(html[start:html.index("</script>", start)])
p = s["people"][0]
c = p["checkups"]
print(p["name"], p["sessions"]["total"], len(c), *["%s:%d/%d" % (x["status"], x["correct"], x["answers"]) for x in c],
      "change=%s" % p["checkup_change"]["points"])
' "$logs/ondari_report.html" 2>&1)
check_status report_checkups "$([ "$summary" = "김순자 0 3 completed:18/36 stopped:3/3 completed:24/36 change=16.7" ]; echo $?)" \
    "$summary"
check_status report_section "$(grep -q '표정 읽기 확인' "$logs/ondari_report.html"; echo $?)" "no check-up section in the page"

if [ -n "$shots" ]; then
    # Two check-ups four weeks apart: the stopped one left out, the first moved back 28 days.
    mkdir -p "$work/picture_logs"
    /usr/bin/python3 - "$logs" "$work/picture_logs" <<'EOF'
import datetime, os, re, sys
src, dst = sys.argv[1], sys.argv[2]
sessions = [l.split(",") for l in open(os.path.join(src, "novari_53_emotion_recognition_sessions.csv"), encoding="utf-8", newline="").read().split("\r\n")[1:] if l]
first, stopped = sessions[0][2], sessions[1][2]
stamp = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")
def back(m):
    return (datetime.datetime.fromisoformat(m.group(0)) - datetime.timedelta(days=28)).isoformat()
for name in os.listdir(src):
    if not name.endswith(".csv"):
        continue
    lines = open(os.path.join(src, name), encoding="utf-8", newline="").read().split("\r\n")
    out = []
    for line in lines:
        if stopped in line:
            continue
        out.append(stamp.sub(back, line) if first in line else line)
    open(os.path.join(dst, name), "w", encoding="utf-8", newline="").write("\r\n".join(out))
EOF
    "$program/ondari-report" --no-open "$work/picture_logs" --output "$work/picture.html" >/dev/null 2>&1
    chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
        --no-first-run --disable-sync --user-data-dir="$work/profile" --hide-scrollbars --window-size=1100,3000 \
        --screenshot="$work/report.png" "file://$work/picture.html" 2>/dev/null
    # Down to the end of the resident's section.
    convert "$work/report.png" -crop 1100x2400+0+0 +repage "$shots/report_checkups.png"
    echo "pictures in $shots"
fi

report_checks
