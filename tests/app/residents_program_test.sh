#!/usr/bin/env bash
# Two residents on the real program under Xvfb, started as a desktop shortcut
# would start it (--player NAME --log-dir FOLDER):
#   --player 김순자: a whole level and one answer of level 2, Escape;
#   --player 김순자 again: C continues at level 2, one answer, Escape;
#   --player 이영희: Space starts at level 1, one answer, Escape.
# Then the files: three session rows of twelve columns and no names, the
# players file tying each row to its player, the answer log's player
# column, nothing of the names on the program's output; and ondari-report
# over the folder. Given the Windows package instead, the same runs its
# ondari.exe and ondari-report.exe under Wine (the names then come through
# the Windows command line).
#
#   residents_program_test.sh <ondari> <ondari-report>
#   residents_program_test.sh <ondari-windows.zip>
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"

if [ "${1:-}" != --inside ]; then
    if ! { [ $# -eq 2 ] && [ -x "$1" ] && [ -x "$2" ]; } && ! { [ $# -eq 1 ] && [[ "$1" == *.zip ]]; }; then
        echo "usage: $0 <ondari> <ondari-report> | <ondari-windows.zip>" >&2
        exit 2
    fi
    for tool in xvfb-run xauth xdotool; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_residents_app.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/program"
    if [ $# -eq 1 ]; then
        zip="$(realpath "$1")"
        (cd "$work/program" && cmake -E tar xf "$zip") || { echo "FAIL setup: cannot unpack $1"; exit 1; }
        # A Wine prefix of this test's own.
        export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        trap 'timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
        wineboot --init >/dev/null 2>&1
        timeout 30 wineserver -w 2>/dev/null
    else
        cp "$1" "$work/program/ondari"
        cp "$2" "$work/program/ondari-report"
        cp -r "$(dirname "$1")/assets" "$work/program/assets"
    fi
    timeout 840 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work"
    exit $?
fi

work="$2"
program="$work/program"
logs="$work/shared folder"
mkdir -p "$logs"
if [ -f "$program/ondari.exe" ]; then
    launcher=wine
    game="$program/ondari.exe"
    report="$program/ondari-report.exe"
    # Wine's Z: drive is the root: the path by that rule, with no Wine
    # program to start for it (winepath can fail while a new prefix settles).
    logs_arg="Z:${logs//\//\\}"
else
    launcher=""
    game="$program/ondari"
    report="$program/ondari-report"
    logs_arg="$logs"
fi
sessions_file="$logs/${GAME_KEY}_sessions.csv"
answers_file="$logs/${GAME_KEY}_answers.csv"
players_file="$logs/${GAME_KEY}_players.csv"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
# rows, and stop_program for Escape and the program's end.
source "$(dirname "${BASH_SOURCE[0]}")/drive_program.sh"

# Starts the program for one person and sets wid and pid.
start_program() {
    # (the launcher, when there is one, is a command and its words)
    # shellcheck disable=SC2086
    open_program $launcher "$game" --player "$1" --log-dir "$logs_arg"
}

# Presses key until the answer log grows by one row; Space also starts a
# game from the menu and goes on from the level-complete screen.
answer_with() {
    local before
    before=$(rows "$answers_file")
    for _ in $(seq 12); do
        timeout 5 xdotool key --window "$wid" "$1"
        for _ in $(seq 30); do
            sleep 0.1
            [ "$(rows "$answers_file")" -gt "$before" ] && { sleep 1.4; return 0; }
        done
    done
    return 1
}

start_program 김순자
for n in 1 2 3 4 5 6; do answer_with space || break; done
check_status first_game_answers "$([ "$(rows "$answers_file")" -eq 6 ]; echo $?)" "$(rows "$answers_file") answer rows"
stop_program

start_program 김순자
timeout 5 xdotool key --window "$wid" c
sleep 1
answer_with space
check_status continued_answer "$([ "$(rows "$answers_file")" -eq 7 ]; echo $?)" "$(rows "$answers_file") answer rows"
stop_program

start_program 이영희
answer_with space
check_status new_player_answer "$([ "$(rows "$answers_file")" -eq 8 ]; echo $?)" "$(rows "$answers_file") answer rows"
stop_program

# The session log: three rows of the usual twelve columns, and no names.
mapfile -t sessions < <(tail -n +2 "$sessions_file" | tr -d '\r')
check_status three_sessions "$([ "${#sessions[@]}" -eq 3 ]; echo $?)" "${#sessions[@]} session rows"
check_status twelve_columns "$(printf '%s\n' "${sessions[@]}" | awk -F, 'NF != 12 { bad = 1 } END { exit bad }'; echo $?)" \
    "$(printf '%s | ' "${sessions[@]}")"
check_status no_names_in_session_log "$(! grep -q -e 김순자 -e 이영희 "$sessions_file"; echo $?)" "a name in the session log"
check_status no_names_on_output "$(! grep -q -e 김순자 -e 이영희 "$work/output.txt"; echo $?)" "$(cat "$work/output.txt")"
started=()
for row in "${sessions[@]}"; do started+=("$(cut -d, -f3 <<<"$row")"); done

# The players file ties each session to its player by the ids the residents'
# list gives them; the names are in the list alone.
residents_file="$logs/${GAME_KEY}_residents.csv"
kim=$(tr -d '\r' <"$residents_file" | awk -F, '$1 == "김순자" { print $5 }')
lee=$(tr -d '\r' <"$residents_file" | awk -F, '$1 == "이영희" { print $5 }')
check_status resident_ids "$([ "${#kim}" -eq 8 ] && [ "${#lee}" -eq 8 ] && [ "$kim" != "$lee" ]; echo $?)" \
    "$(cat "$residents_file")"
got_players=$(tr -d '\r' <"$players_file" | awk -F, '{ print $1 "," $2 }')
expected_players=$(printf 'started_at,player\n%s,%s\n%s,%s\n%s,%s' "${started[0]}" "$kim" "${started[1]}" "$kim" \
    "${started[2]}" "$lee")
check_status players_file "$([ "$got_players" = "$expected_players" ]; echo $?)" "$(cat -A "$players_file")"
mapfile -t session_ids < <(tail -n +2 "$players_file" | tr -d '\r' | cut -d, -f3)
check_status no_names_in_logs "$(! grep -q -e 김순자 -e 이영희 "$players_file" "$answers_file"; echo $?)" \
    "a name in the players file or the answer log"

# The answer log: session, level and player of every answer. The answer
# after C is of level 2, the one after Space of level 1.
got_answers=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, '{ print $2 "," $4 "," $12 "," $13 }')
expected_answers=$(
    for _ in 1 2 3 4 5; do echo "${started[0]},1,$kim,${session_ids[0]}"; done
    echo "${started[0]},2,$kim,${session_ids[0]}"
    echo "${started[1]},2,$kim,${session_ids[1]}"
    echo "${started[2]},1,$lee,${session_ids[2]}"
)
check_status answer_log "$([ "$got_answers" = "$expected_answers" ]; echo $?)" "$got_answers"

$launcher "$report" --no-open "$logs_arg" >"$work/report_output.txt" 2>&1
check_status report_written "$?" "$(cat "$work/report_output.txt")"
check_status no_names_on_report_output "$(! grep -q -e 김순자 -e 이영희 "$work/report_output.txt"; echo $?)" \
    "$(cat "$work/report_output.txt")"

# Each person's figures, from the JSON the report carries. It is read from its
# own opening tag to the next "</script>": the writer escapes every "<" in it,
# so that closing tag cannot come earlier.
people=$(/usr/bin/python3 -c '
import json, sys
tag = "<script type=\"application/json\" id=\"ondari-summary\">"
html = open(sys.argv[1], encoding="utf-8").read()
if html.count(tag) != 1:
    sys.exit("%d summaries in the report" % html.count(tag))
start = html.index(tag) + len(tag)
summary = json.loads(html[start:html.index("</script>", start)])
if not isinstance(summary.get("people"), list):
    sys.exit("no people in the summary")
print("skipped=%s" % summary.get("rows_skipped"), *sorted(
    "%s=%s" % (p.get("name"), p.get("sessions", {}).get("total")) for p in summary["people"]))
' "$logs/ondari_report.html" 2>&1)
check_status people "$([ "$people" = "skipped=0 김순자=2 이영희=1" ]; echo $?)" "$people"

report_checks
