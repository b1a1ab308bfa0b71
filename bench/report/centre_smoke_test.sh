#!/usr/bin/env bash
# The centre generator at a small size, and ondari-report over what it wrote:
# the same arguments give the same bytes, and the report reads every row of
# the three files, guests and named residents alike.
#
#   centre_smoke_test.sh <centre_logs> <ondari-report>
set -uo pipefail
readonly GAME_KEY="novari_53_emotion_recognition"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_centre_smoke.XXXXXX")"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION-RESULT MESSAGE
    if [ "$2" = 0 ]; then passed=$((passed + 1)); echo "PASS $1"; else failed=$((failed + 1)); echo "FAIL $1: $3"; fi
}
rows() { echo $(($(wc -l <"$1") - 1)); }

"$1" "$work/a" --sessions 300 --years 1 --places 4
check generated "$?" "centre_logs failed"
"$1" "$work/b" --sessions 300 --years 1 --places 4
same=0
for f in sessions answers players; do cmp -s "$work/a/${GAME_KEY}_$f.csv" "$work/b/${GAME_KEY}_$f.csv" || same=1; done
check same_bytes "$same" "two runs wrote different logs"
check sessions_written "$([ "$(rows "$work/a/${GAME_KEY}_sessions.csv")" -eq 300 ]; echo $?)" "not 300 sessions"

"$2" "$work/a" --no-open --output "$work/report.html" >/dev/null
check report_written "$?" "ondari-report failed"
json=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' "$work/report.html")
answers=$(rows "$work/a/${GAME_KEY}_answers.csv")
named=$(grep -c '' <(tail -n +2 "$work/a/${GAME_KEY}_players.csv"))
expect() {  # expect NAME FRAGMENT
    case "$json" in *"$2"*) check "$1" 0 "" ;; *) check "$1" 1 "the summary lacks $2" ;; esac
}
expect sessions '"sessions":{"total":300,'
expect answers "\"answer_rows\":$answers,"
expect skipped '"rows_skipped":0,'
# Every named session is someone's, and the rest are the guests'.
people_sessions=$(grep -o '"name":"[^"]*","sessions":{"total":[0-9]*' <<<"$json" | grep -v '"name":"손님"' |
    sed 's/.*"total"://' | awk '{ s += $1 } END { print s + 0 }')
check named_sessions "$([ "${people_sessions:-0}" -eq "$named" ]; echo $?)" "$people_sessions sessions named, $named rows"
check sections "$([ "$(grep -o '<section class="person"' "$work/report.html" | wc -l)" -ge 3 ]; echo $?)" \
    "fewer than three people's sections"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
