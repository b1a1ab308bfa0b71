#!/usr/bin/env bash
# Four copies of the real program under Xvfb on one log folder, one for each
# of 사람191–사람194 (--player, --log-dir), and a fifth that a guest plays,
# start their sessions in the same seconds: eight rounds of two answers each.
# Every answer row and players row names its session by id, and
# ondari-report gives each resident, and the guest, exactly their own
# sessions and answers, as the answer log counts them.
#
#   same_second_test.sh <ondari> <ondari-report>
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"
readonly ROUNDS=8
readonly PEOPLE=(사람191 사람192 사람193 사람194 "")

if [ "${1:-}" != --inside ]; then
    if ! { [ $# -eq 2 ] && [ -x "$1" ] && [ -x "$2" ]; }; then
        echo "usage: $0 <ondari> <ondari-report>" >&2
        exit 2
    fi
    for tool in xvfb-run xauth xdotool; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_same_second.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/program"
    cp "$1" "$work/program/ondari"
    cp "$2" "$work/program/ondari-report"
    cp -r "$(dirname "$1")/assets" "$work/program/assets"
    timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work"
    exit $?
fi

work="$2"
program="$work/program"
logs="$work/shared folder"
mkdir -p "$logs"
sessions_file="$logs/${GAME_KEY}_sessions.csv"
answers_file="$logs/${GAME_KEY}_answers.csv"
players_file="$logs/${GAME_KEY}_players.csv"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
rows() { [ -f "$1" ] && tail -n +2 "$1" | grep -c . || echo 0; }

pids=()
wids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
}
trap cleanup EXIT

for person in "${PEOPLE[@]}"; do
    if [ -n "$person" ]; then args=(--player "$person" --log-dir "$logs"); else args=(--log-dir "$logs"); fi
    (cd "$work" && exec "$program/ondari" "${args[@]}" >>"$work/output.txt" 2>&1) &
    pid=$!
    wid=$(timeout 90 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        echo "FAIL window: no game window; the program said: $(cat "$work/output.txt")"
        echo "$passed passed, $((failed + 1)) failed"
        exit 1
    fi
    pids+=("$pid")
    wids+=("$wid")
done
sleep 2

# The same key to every window, one after the other (a few milliseconds).
key_all() {
    for wid in "${wids[@]}"; do timeout 5 xdotool key --window "$wid" "$1"; done
}

# An answer in every window; the next key only once every copy has logged it
# and its message has had its time, so a copy slowed down (by the sanitizers or
# a busy machine) never gets a key while it still shows the last message.
answered=0
answer_all() {
    answered=$((answered + ${#PEOPLE[@]}))
    key_all space
    for _ in $(seq 100); do [ "$(rows "$answers_file")" -ge "$answered" ] && break; sleep 0.1; done
    sleep 1.6
}

for round in $(seq "$ROUNDS"); do
    # Just after a second begins, so that every copy starts within it.
    sleep "0.$(printf '%03d' $(( (1000 - 10#$(date +%N | cut -c1-3)) % 1000 + 50 )) | cut -c1-3)"
    key_all space   # the game starts
    # (a players row for each named copy, as its session begins)
    for _ in $(seq 100); do [ "$(rows "$players_file")" -ge $((round * (${#PEOPLE[@]} - 1))) ] && break; sleep 0.1; done
    sleep 1
    answer_all      # the first answer
    answer_all      # the second
    before=$(rows "$sessions_file")
    key_all Escape  # each session's row
    for _ in $(seq 50); do [ "$(rows "$sessions_file")" -ge $((before + ${#PEOPLE[@]})) ] && break; sleep 0.1; done
    sleep 0.5
done
for pid in "${pids[@]}"; do kill -TERM "$pid"; done
for pid in "${pids[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid" 2>/dev/null
done
pids=()

sessions=$(rows "$sessions_file")
answers=$(rows "$answers_file")
expected_sessions=$((ROUNDS * ${#PEOPLE[@]}))
check_status all_sessions "$([ "$sessions" -eq "$expected_sessions" ]; echo $?)" "$sessions session rows, not $expected_sessions"
check_status all_answers "$([ "$answers" -eq $((2 * expected_sessions)) ]; echo $?)" "$answers answer rows"
# The seconds the copies met in: rounds in which all five sessions began in
# the same second (the guest's too, as its answer rows say).
same=$(tail -n +2 "$answers_file" | tr -d '\r' | awk -F, '{ print $2 "," $13 }' | sort -u | cut -d, -f1 | uniq -c |
    awk -v n="${#PEOPLE[@]}" '$1 == n' | grep -c .)
check_status same_seconds "$([ "$same" -ge 2 ]; echo $?)" "only $same rounds began in one second"
echo "rounds that began in one second: $same of $ROUNDS"

"$program/ondari-report" --no-open --period all --output "$work/report.html" "$logs" >"$work/report_output.txt" 2>&1
check_status report_written "$?" "$(cat "$work/report_output.txt")"

# Each person's figures in the report against their rows in the logs: the
# residents by their ids in the list, the guest by an empty player column.
result=$(/usr/bin/python3 - "$work/report.html" "$logs" "$GAME_KEY" <<'PY'
import csv, json, sys
html_path, logs, key = sys.argv[1:]
tag = '<script type="application/json" id="ondari-summary">'
html = open(html_path, encoding="utf-8").read()
start = html.index(tag) + len(tag)
summary = json.loads(html[start:html.index("</script>", start)])
residents = {r["id"]: r["player"] for r in csv.DictReader(open(f"{logs}/{key}_residents.csv", encoding="utf-8"))}
expected = {}
for row in csv.DictReader(open(f"{logs}/{key}_answers.csv", encoding="utf-8")):
    name = residents.get(row["player"], "손님") if row["player"] else "손님"
    person = expected.setdefault(name, {"sessions": set(), "answers": 0, "correct": 0})
    person["sessions"].add(row["session"])
    person["answers"] += 1
    person["correct"] += row["correct"] == "1"
problems = []
if summary.get("rows_skipped") != 0:
    problems.append("rows skipped: %s" % summary.get("rows_skipped"))
people = {p["name"]: p for p in summary["people"]}
if sorted(people) != sorted(expected):
    problems.append("people %s, not %s" % (sorted(people), sorted(expected)))
for name, want in expected.items():
    got = people.get(name)
    if not got:
        continue
    figures = (got["sessions"]["total"], got["answers"]["total"], got["answers"]["correct"], got["answer_rows"])
    wanted = (len(want["sessions"]), want["answers"], want["correct"], want["answers"])
    if figures != wanted:
        problems.append("%s: sessions, answers, right, answer rows %s, not %s" % (name, figures, wanted))
print("; ".join(problems) if problems else "ok")
PY
)
check figures_per_person "$result"
check_status no_names_in_logs "$(! grep -q 사람19 "$sessions_file" "$answers_file" "$players_file"; echo $?)" \
    "a name in a log"
report_checks
