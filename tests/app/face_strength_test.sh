#!/usr/bin/env bash
# The real program under Xvfb as a resident with a history in the log
# folder: the answer rows already there give each mood's strength (happy 80,
# sad 90, surprised 70, angry and worried 100, calm at rest), and the first
# face of each mood in the next game is drawn at it, as the new answer rows
# say. A check-up's row and another resident's rows move nothing.
#
#   face_strength_test.sh <ondari>
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"

if [ "${1:-}" != --inside ]; then
    if [ $# -ne 1 ] || [ ! -x "$1" ]; then
        echo "usage: $0 <ondari>" >&2
        exit 2
    fi
    for tool in xvfb-run xauth xdotool; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_face_strength.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/program"
    cp "$1" "$work/program/ondari"
    cp -r "$(dirname "$1")/assets" "$work/program/assets"
    timeout 300 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work"
    exit $?
fi

work="$2"
logs="$work/logs"
mkdir -p "$logs"
export XDG_DATA_HOME="$work/data"
sessions_file="$logs/${GAME_KEY}_sessions.csv"
answers_file="$logs/${GAME_KEY}_answers.csv"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

printf 'player,added_at,last_played,continue_level,id,adapt_strength\r\n김순자,2025-01-06T09:00:00,,0,aaaa0001,1\r\n' \
    >"$logs/${GAME_KEY}_residents.csv"
# Rows: person id, minute, mood, right, strength, mode.
row() {
    local wrong=sad
    [ "$3" = sad ] && wrong=happy
    local chosen=$3
    [ "$4" = 1 ] || chosen=$wrong
    printf '%s,2025-01-06T09:00:00,2025-01-06T09:%02d:00,1,1,woman,%s,%s;%s;calm,%s,%s,2.0,%s,5e55,%s,%s\r\n' \
        "$GAME_KEY" "$2" "$3" "$3" "$wrong" "$chosen" "$4" "$1" "$5" "$6"
}
{
    printf 'game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,session,strength,mode\r\n'
    minute=0
    for strength in 100 90; do for _ in 1 2 3; do row aaaa0001 $((minute++)) happy 1 $strength training; done; done
    for _ in 1 2 3; do row aaaa0001 $((minute++)) sad 1 100 training; done
    for strength in 100 90 80; do for _ in 1 2 3; do row aaaa0001 $((minute++)) surprised 1 $strength training; done; done
    row aaaa0001 $((minute++)) angry 0 100 training
    row aaaa0001 $((minute++)) sad 0 90 checkup
    for _ in 1 2 3; do row bbbb0002 $((minute++)) worried 1 100 training; done
} >"$answers_file"

source "$(dirname "${BASH_SOURCE[0]}")/drive_program.sh"
open_program "$work/program/ondari" --player 김순자 --log-dir "$logs"
# Level 1 shows five moods, each once: Space answers with the first button.
answered=0
for _ in 1 2 3 4 5; do answer_once && answered=$((answered + 1)); done
stop_program
check "five answers" "$([ $answered -eq 5 ] && echo ok || echo "only $answered answered")"

# The new rows: mood and strength, each mood's first.
declare -A expected=([happy]=80 [sad]=90 [surprised]=70 [angry]=100 [worried]=100 [calm]=0)
problems=""
while IFS=, read -r _ _ _ _ _ _ mood _ _ _ _ player session strength mode; do
    [ "$session" = 5e55 ] && continue
    mode="${mode%$'\r'}"
    [ "$player" = aaaa0001 ] || problems+=" a row of player '$player';"
    [ "$mode" = training ] || problems+=" mode '$mode';"
    [ "$strength" = "${expected[$mood]:-?}" ] || problems+=" $mood at $strength, not ${expected[$mood]:-?};"
done < <(tail -n +2 "$answers_file")
check "faces at the strengths the history gives" "${problems:-ok}"
check "no name on the program's output" "$(grep -q 김순자 "$work/output.txt" && echo "the name was written" || echo ok)"
report_checks
