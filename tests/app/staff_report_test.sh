#!/usr/bin/env bash
# A game played by the real program under Xvfb, then the staff report made by
# the real ondari-report from the logs it left: the report's embedded figures
# must match the answers given, as the two logs record them. The report
# program must link no SDL library.
#
#   staff_report_test.sh <ondari executable> <ondari-report executable>
#
# Both programs run as copies (with assets/) in a temporary folder, so the
# logs land there and never in the build tree.
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"
readonly ANSWERS_GIVEN=7  # a whole level and two questions of the next
readonly MOODS=(happy sad angry surprised worried calm)
readonly LABELS=(기쁨 슬픔 화남 놀람 걱정 편안함)

if [ "${1:-}" != --inside ]; then
    if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
        echo "usage: $0 <ondari> <ondari-report>" >&2
        exit 2
    fi
    for tool in xvfb-run xauth xdotool; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_report_app.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/program"
    cp "$1" "$work/program/ondari"
    cp "$2" "$work/program/ondari-report"
    cp -r "$(dirname "$1")/assets" "$work/program/assets"
    timeout 240 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work"
    exit $?
fi

work="$2"
program="$work/program"
logs="$program/session_logs"
answers_file="$logs/${GAME_KEY}_answers.csv"
sessions_file="$logs/${GAME_KEY}_sessions.csv"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
answer_rows() { [ -f "$answers_file" ] && tail -n +2 "$answers_file" | grep -c . || echo 0; }

(cd "$work" && exec "$program/ondari" >"$work/output.txt" 2>&1) &
pid=$!
wid=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
    echo "FAIL window: no game window"
    echo "0 passed, 1 failed"
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null

# Space starts the game, answers the focused button and goes on from the
# level-complete screen; a press during an answer's message does nothing. So
# press until the answer log grows by one row, one answer at a time.
given=0
deadline=$((SECONDS + 150))
while [ "$given" -lt "$ANSWERS_GIVEN" ] && [ $SECONDS -lt $deadline ]; do
    timeout 5 xdotool key --window "$wid" space
    for _ in $(seq 30); do
        sleep 0.1
        [ "$(answer_rows)" -gt "$given" ] && break
    done
    if [ "$(answer_rows)" -gt "$given" ]; then
        given=$(answer_rows)
        sleep 1.4  # the answer's message lasts 1.2 s
    fi
done
check_status answers_logged "$([ "$given" -eq "$ANSWERS_GIVEN" ]; echo $?)" "$given answer rows after $ANSWERS_GIVEN answers"

# Escape leaves the game for the menu: the session ends as stopped and its
# row is written. Then the program is asked to end.
timeout 5 xdotool key --window "$wid" Escape
for _ in $(seq 50); do [ -f "$sessions_file" ] && break; sleep 0.1; done
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# What the logs say, worked out here with awk.
session_row=$(tail -n 1 "$sessions_file" 2>/dev/null | tr -d '\r')
IFS=, read -r -a s <<<"$session_row"
check_status session_row "$([ "${s[1]:-}" = stopped ] && [ $((s[7] + s[8])) -eq "$ANSWERS_GIVEN" ]; echo $?)" "$session_row"
started_at="${s[2]:-}"
right=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, -v s="$started_at" '$2 == s && $10 == 1' | grep -c .)
check_status rows_tied_to_session "$([ "$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, -v s="$started_at" '$2 == s' | grep -c .)" -eq "$ANSWERS_GIVEN" ]; echo $?)" \
    "answer rows with started_at $started_at"
check_status right_answers_agree "$([ "$right" -eq "${s[7]:-x}" ]; echo $?)" "answer log $right right, session row ${s[7]:-?}"
# A right answer is one whose chosen mood is the mood shown.
check_status right_means_chosen_is_shown "$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, '($7 == $9) != ($10 == 1) { bad = 1 } END { exit bad }'; echo $?)" \
    "a row's correct column disagrees with its moods"

"$program/ondari-report" --no-open >"$work/report_output.txt" 2>&1
check_status report_written "$?" "$(cat "$work/report_output.txt")"
# The report program reads and writes files only: it links no SDL, so it runs
# where the game's libraries are missing.
sdl_libraries=$(ldd "$program/ondari-report" 2>&1 | awk '/libSDL/ { print $1 }' | tr '\n' ' ')
check_status report_links_no_sdl "$([ -z "$sdl_libraries" ]; echo $?)" "ondari-report links $sdl_libraries"
html="$logs/ondari_report.html"
json=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' "$html")

expect() {  # expect NAME FRAGMENT
    case "$json" in
        *"$2"*) check_status "$1" 0 "" ;;
        *) check_status "$1" 1 "the summary lacks $2: $json" ;;
    esac
}
percent=$(( (200 * right + ANSWERS_GIVEN) / (2 * ANSWERS_GIVEN) ))
expect sessions '"sessions":{"total":1,"completed":0,"stopped":1}'
expect answers "\"answers\":{\"total\":$ANSWERS_GIVEN,\"correct\":$right,\"percent_correct\":$percent}"
expect levels '"highest_level":2,"first_level":1,"last_level_finished":1}'
expect rows "\"answer_rows\":$ANSWERS_GIVEN,"
expect skipped '"rows_skipped":0,'
expect waiting '"rows_waiting":0}'
# Nobody was chosen: the one session is a guest's.
expect guest '"people":[{"name":"손님","sessions":{"total":1,"completed":0,"stopped":1}'
for i in "${!MOODS[@]}"; do
    mood="${MOODS[$i]}"
    shown=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, -v m="$mood" '$7 == m' | grep -c .)
    got=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, -v m="$mood" '$7 == m && $10 == 1' | grep -c .)
    expect "mood_$mood" "{\"mood\":\"$mood\",\"label\":\"${LABELS[$i]}\",\"answers\":$shown,\"correct\":$got,"
done

# Who played is kept beside the logs: a row for this session (by its id)
# there makes it that person's, named by the residents' list, in the
# overview and on a page of their own.
session=$(sed -n 2p "$answers_file" | tr -d '\r' | awk -F, '{print $13}')
printf 'player,added_at,last_played,continue_level,id\r\n"박영자, 2층",2025-01-01T00:00:00,,0,0000beef\r\n' \
    >"$logs/${GAME_KEY}_residents.csv"
printf 'started_at,player,session\r\n%s,0000beef,%s\r\n' "$started_at" "$session" >"$logs/${GAME_KEY}_players.csv"
"$program/ondari-report" --no-open --period all >"$work/report_output.txt" 2>&1
check_status report_with_players "$?" "$(cat "$work/report_output.txt")"
json=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' "$html")
expect named '"people":[{"name":"박영자, 2층","sessions":{"total":1,"completed":0,"stopped":1}'
check_status named_page "$(grep -q '<h2>박영자, 2층</h2>' "$html"; echo $?)" "no section of her own"

report_checks
