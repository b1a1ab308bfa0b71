#!/usr/bin/env bash
# The real centre, started on 127.0.0.1 by the test: pairing, a revoked
# token, the same batch twice, a bad row that refuses its batch, two devices
# adding one name at once, a body too large, the centre killed while a batch
# arrives and started again; then the real ondari-report over its folder.
#
#   centre_program_test.sh <ondari-centre> <ondari-report> [<ondari>]
#
# With the game too: a desktop's folder paired with --centre URL --pair CODE.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
. "$(dirname "${BASH_SOURCE[0]}")/centre_common.sh"

if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 <ondari-centre> <ondari-report> [<ondari>]" >&2
    exit 2
fi
command -v curl >/dev/null || { check setup "curl is missing"; report_checks; exit 1; }
readonly CENTRE="$1" REPORT="$2" GAME="${3:-}" KEY=novari_53_emotion_recognition
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_centre_app.XXXXXX")"
data="$work/data"
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# Starts the centre on a free loopback port: sets pid and url.
start_centre() { start_centre_on "$data" "$@"; }
stop_centre() { kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=; }

# post PATH TOKEN [curl args...]: the body on stdout, the status in $work/status.
post() {
    local path="$1" token="$2"
    shift 2
    curl -s -o "$work/body" -w '%{http_code}' -H "Authorization: Bearer $token" "$@" "$url$path" >"$work/status"
    cat "$work/body"
}
status() { cat "$work/status"; }
token_of() { sed -n 's/.*"token": "\([0-9a-f]*\)".*/\1/p' "$work/body"; }

count_lines() { [ -f "$1" ] && grep -c . "$1" || echo 0; }
# Every line of the log once: no line twice.
once_each() { [ -z "$(sort "$1" | uniq -d)" ]; }

mkdir -p "$data"
start_centre 0.0.0.0:0 || { check start "the centre did not start: $(cat "$work/err")"; report_checks; exit 1; }
case "$url" in
    http://127.0.0.1:*) grep -q 'loopback' "$work/err" && check "without a certificate, loopback only and said" ok ||
        check "without a certificate, loopback only and said" "stderr: $(cat "$work/err")" ;;
    *) check "without a certificate, loopback only and said" "listens on $url" ;;
esac

"$CENTRE" --data "$data" --listen 127.0.0.1:0 >/dev/null 2>"$work/second" &
second=$!
sleep 1
if kill -0 "$second" 2>/dev/null; then
    kill -9 "$second"
    check "a second centre on the folder is refused" "it runs"
else
    wait "$second"
    [ $? = 1 ] && grep -q 'another centre' "$work/second" && check "a second centre on the folder is refused" ok ||
        check "a second centre on the folder is refused" "$(cat "$work/second")"
fi

# Pairing: a wrong code is refused, the right one traded once for a token.
code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null)
[[ "$code" =~ ^[0-9]{6}$ ]] && check "the pairing code has six digits" ok || check "the pairing code has six digits" "$code"
wrong=$([ "$code" = 000000 ] && echo 000001 || echo 000000)
post /api/pair "" -d "code=$wrong" >/dev/null
[ "$(status)" = 403 ] && check "a wrong code is refused" ok || check "a wrong code is refused" "status $(status)"
post /api/pair "" -d "code=$code" >/dev/null
token_a=$(token_of)
[ "$(status)" = 200 ] && [ ${#token_a} = 64 ] && check "the code gives a token" ok || check "the code gives a token" "$(cat "$work/body")"
post /api/pair "" -d "code=$code" >/dev/null
[ "$(status)" = 403 ] && check "a code is traded once" ok || check "a code is traded once" "status $(status)"
grep -q "$token_a" "$data"/* && check "the centre keeps no token" "the token is in a file" || check "the centre keeps no token" ok
code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null)
post /api/pair "" -d "code=$code" >/dev/null
token_b=$(token_of)
device_b=$(sed -n 's/.*"device": "\([0-9a-f]*\)".*/\1/p' "$work/body")

# The staff: a password set, signed in with it, a code made and a device revoked.
echo 'a long password' | "$CENTRE" --data "$data" --set-password 2>/dev/null
grep -q '^\$argon2id' "$data/ondari_centre_password.txt" && check "the password is kept as a slow hash" ok ||
    check "the password is kept as a slow hash" "$(head -c 20 "$data/ondari_centre_password.txt")"
post /api/staff/login "" -d "password=a long passwor" >/dev/null
[ "$(status)" = 403 ] && check "a wrong password is refused" ok || check "a wrong password is refused" "status $(status)"
post /api/staff/login "" --data-urlencode "password=a long password" >/dev/null
staff=$(sed -n 's/.*"staff": "\([0-9a-f]*\)".*/\1/p' "$work/body")
post /api/pair-code "$staff" -d "" >/dev/null
code=$(sed -n 's/.*"code": "\([0-9]*\)".*/\1/p' "$work/body")
post /api/pair "" -d "code=$code" >/dev/null
token_c=$(token_of)
device_c=$(sed -n 's/.*"device": "\([0-9a-f]*\)".*/\1/p' "$work/body")
post /api/devices/revoke "$staff" -d "device=$device_c" >/dev/null
revoked=$(status)
post /api/residents "$token_c" -G >/dev/null
[ -n "$staff" ] && [ ${#token_c} = 64 ] && [ "$revoked" = 200 ] && [ "$(status)" = 401 ] &&
    post /api/devices "$staff" -G | grep -q "\"id\": \"$device_c\", \"paired_at\": \"[^\"]*\", \"revoked_at\": \"2" &&
    check "the staff make a code and revoke the device it paired" ok ||
    check "the staff make a code and revoke the device it paired" "staff '$staff', revoke $revoked, then $(status)"
post /api/devices "" -G >/dev/null
[ "$(status)" = 401 ] && check "the devices' list wants the staff" ok || check "the devices' list wants the staff" "status $(status)"

# Five tries a minute from one address: the sixth is refused.
post /api/pair "" -d "code=$wrong" >/dev/null
[ "$(status)" = 429 ] && check "pairing is limited in rate" ok || check "pairing is limited in rate" "status $(status)"

# Residents: two devices add one name at once, and get one resident.
post /api/residents "$token_a" -d action=add --data-urlencode name=김순자 >"$work/add_a" &
post_a=$!
curl -s -H "Authorization: Bearer $token_b" -d action=add --data-urlencode name=김순자 "$url/api/residents" >"$work/add_b"
wait "$post_a"
id_a=$(sed -n 's/.*"id": "\([0-9a-f]*\)".*/\1/p' "$work/add_a")
id_b=$(sed -n 's/.*"id": "\([0-9a-f]*\)".*/\1/p' "$work/add_b")
listed=$(post /api/residents "$token_b" -G | grep -o '"id"' | wc -l)
[ -n "$id_a" ] && [ "$id_a" = "$id_b" ] && [ "$listed" = 1 ] && check "one name from two devices is one resident" ok ||
    check "one name from two devices is one resident" "ids $id_a $id_b, $listed listed"

# The same batch twice: each row once.
rows 0 3 7 "$id_a" >"$work/batch"
post /api/rows "$token_a" -H "Content-Type: text/csv" --data-binary @"$work/batch" >/dev/null
first=$(cat "$work/body")
post /api/rows "$token_a" -H "Content-Type: text/csv" --data-binary @"$work/batch" >/dev/null
[ "$first" = '{"rows": 27, "new": 27}' ] && [ "$(cat "$work/body")" = '{"rows": 27, "new": 0}' ] &&
    [ "$(count_lines "$data/${KEY}_answers.csv")" = 22 ] && check "the same batch twice gives each row once" ok ||
    check "the same batch twice gives each row once" "$first then $(cat "$work/body")"

# What every device goes on with, from those rows: the strengths' staircases
# (sad, angry, worried right in all three games: one step down), the game
# left at level 2, when it was played.
post /api/residents "$token_a" -G >/dev/null
if python3 - "$work/body" "$id_a" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["residents"][0]
want = {"id": sys.argv[2], "name": "김순자", "last_played": "2025-03-03T10:02:00", "continue_level": 2,
        "adapt_strength": True, "strengths_up_to": "2025-03-03T10:02:00", "last_checkup": "",
        "strengths": {m: {"strength": s, "run": 0} for m, s in
                      [("happy", 100), ("sad", 90), ("angry", 90), ("surprised", 100), ("worried", 90)]}}
got = {k: r.get(k) for k in want}
sys.exit(0 if got == want and r["added_at"] else print(got) or 1)
PY
then check "a resident's state comes from the rows" ok; else check "a resident's state comes from the rows" "$(cat "$work/body")"; fi

# A bad row refuses its whole batch, and its message names no value.
before=$(cat "$data"/*.csv | md5sum)
{ rows 10 2 3 "$id_a"; echo "player,2025-03-01T08:00:00,김순자,$(printf '%032x' 77)"; } >"$work/bad"
post /api/rows "$token_a" -H "Content-Type: text/csv" --data-binary @"$work/bad" >/dev/null
[ "$(status)" = 400 ] && [ "$(cat "$data"/*.csv | md5sum)" = "$before" ] && grep -q 'line 11, column player' "$work/body" &&
    ! grep -q '김순자\|\\uae40' "$work/body" && check "a bad row refuses its batch, nothing written" ok ||
    check "a bad row refuses its batch, nothing written" "status $(status): $(cat "$work/body")"

# No token, a revoked token, a body too large.
post /api/rows "" -H "Content-Type: text/csv" --data-binary @"$work/batch" >/dev/null
[ "$(status)" = 401 ] && check "rows without a token are refused" ok || check "rows without a token are refused" "status $(status)"
"$CENTRE" --data "$data" --revoke "$device_b" 2>/dev/null
post /api/rows "$token_b" -H "Content-Type: text/csv" --data-binary @"$work/batch" >/dev/null
[ "$(status)" = 401 ] && check "a revoked token is refused" ok || check "a revoked token is refused" "status $(status)"
head -c 3000000 /dev/zero | tr '\0' a >"$work/large"
post /api/rows "$token_a" -H "Content-Type: text/csv" --data-binary @"$work/large" >/dev/null
[ "$(status)" = 413 ] && check "a body too large is refused" ok || check "a body too large is refused" "status $(status)"

# Killed while batches arrive (twenty at once, some in, some part-way),
# started again, every batch sent again: every row once.
for n in $(seq 0 19); do rows $((100 + 4 * n)) 4 120 "$id_a" >"$work/big$n"; done
expected=$(( $(count_lines "$data/${KEY}_answers.csv") - 1 + 80 * 120 ))
senders=()
for n in $(seq 0 19); do
    curl -s -o /dev/null -H "Authorization: Bearer $token_a" -H "Content-Type: text/csv" \
        --data-binary @"$work/big$n" "$url/api/rows" &
    senders+=($!)
done
for i in $(seq 1000); do
    [ "$(count_lines "$data/${KEY}_answers.csv")" -gt 2000 ] && break
    sleep 0.005
done
stop_centre
wait "${senders[@]}" 2>/dev/null
partly=$(( $(count_lines "$data/${KEY}_answers.csv") - 1 ))
mkdir -p "$work/web" && echo '<title>온다리</title>' >"$work/web/index.html"
start_centre 127.0.0.1:0 --web "$work/web" || { check restart "the centre did not start again: $(cat "$work/err")"; report_checks; exit 1; }
for n in $(seq 0 19) 3; do post /api/rows "$token_a" -H "Content-Type: text/csv" --data-binary @"$work/big$n" >/dev/null; done
answers=$(( $(count_lines "$data/${KEY}_answers.csv") - 1 ))
sessions=$(( $(count_lines "$data/${KEY}_sessions.csv") - 1 ))
[ "$answers" = "$expected" ] && [ "$sessions" = 83 ] && once_each "$data/${KEY}_answers.csv" &&
    once_each "$data/${KEY}_sessions.csv" && once_each "$data/${KEY}_players.csv" &&
    check "killed with $partly of $expected answers in, started again: every row once" ok ||
    check "killed with $partly of $expected answers in, started again: every row once" "$answers answers of $expected, $sessions sessions of 83; the centre $(kill -0 "$pid" 2>/dev/null && echo runs || echo "has ended: $(tail -n 3 "$work/err" | tr '\n' ' ')")"
# A desktop paired with the real game's --centre URL --pair CODE: its rows,
# from before too, go at once, under the centre's id of its resident.
if [ -n "$GAME" ]; then
    desk="$work/desktop"
    mkdir -p "$desk"
    printf 'player,added_at,last_played,continue_level,id\r\n김순자,2025-03-01T09:00:00,,0,0badf00d\r\n' \
        >"$desk/${KEY}_residents.csv"
    printf 'started_at,player,session\r\n2025-04-01T10:00:00,0badf00d,%032x\r\n' 4242 >"$desk/${KEY}_players.csv"
    code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null)
    XDG_DATA_HOME="$work/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$GAME" --log-dir "$desk" --centre "$url" --pair "$code" \
        >/dev/null 2>"$work/desk_err"
    desk_status=$?
    [ "$desk_status" = 0 ] && grep -q "2025-04-01T10:00:00,$id_a,$(printf '%032x' 4242)" "$data/${KEY}_players.csv" &&
        check "a desktop paired with --centre --pair sends its rows under the centre's ids" ok ||
        check "a desktop paired with --centre --pair sends its rows under the centre's ids" \
            "status $desk_status: $(cat "$work/desk_err")"
    # A second desktop that never saw her: the centre's list is its list, her
    # game going on where the centre's rows left it, and it keeps a copy.
    desk2="$work/desktop2"
    mkdir -p "$desk2"
    code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null)
    XDG_DATA_HOME="$work/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$GAME" --log-dir "$desk2" --centre "$url" \
        --pair "$code" >/dev/null 2>"$work/desk2_err"
    post /api/residents "$token_a" -G >/dev/null
    left_off=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["residents"][0]; print("%s,%d" % (r["last_played"], r["continue_level"]))' "$work/body")
    grep -q "^김순자,[^,]*,$left_off," "$desk2/${KEY}_residents.csv" && [ -f "$desk2/ondari_centre_residents.json" ] &&
        check "a desktop paired later lists the centre's residents, going on where they left off" ok ||
        check "a desktop paired later lists the centre's residents, going on where they left off" \
            "$(cat "$desk2/${KEY}_residents.csv" "$work/desk2_err" 2>&1)"
fi

# The staff's page, and the report over every device's rows through it.
curl -s "$url/staff" | grep -q '<title>온다리 센터</title>' && curl -s -o /dev/null -w '%{http_code}' "$url/staff.js" | grep -q 200 &&
    check "the staff's page is served" ok || check "the staff's page is served" "$(curl -s -i "$url/staff" | head -3)"
post /api/report "" -G >/dev/null
[ "$(status)" = 401 ] && check "the report wants the staff" ok || check "the report wants the staff" "status $(status)"
post /api/staff/login "" --data-urlencode "password=a long password" >/dev/null
staff=$(sed -n 's/.*"staff": "\([0-9a-f]*\)".*/\1/p' "$work/body")
post /api/report "$staff" -G -d period=all >"$work/staff_report.html"
grep -q '"sessions":{"total":83,' "$work/staff_report.html" && check "the staff's report counts every device's sessions" ok ||
    check "the staff's report counts every device's sessions" "status $(status): $(head -c 200 "$work/staff_report.html")"

[ "$(curl -s "$url/")" = '<title>온다리</title>' ] && check "the browser game's files are served at /" ok ||
    check "the browser game's files are served at /" "$(curl -s -i "$url/" | head -3)"
stop_centre

# The report reads the centre's folder as it reads a PC's.
"$REPORT" "$data" --no-open --output "$work/report.html" >/dev/null 2>"$work/report_err"
json=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' "$work/report.html")
case "$json" in
    *'"sessions":{"total":83,'*) check "ondari-report counts the centre's sessions" ok ;;
    *) check "ondari-report counts the centre's sessions" "$(head -c 300 <<<"$json") $(cat "$work/report_err")" ;;
esac
grep -q '김순자' "$work/report.html" && check "the report names the resident from the centre's list" ok ||
    check "the report names the resident from the centre's list" "no name in the page"
! grep -q '김순자' "$work/err" "$data/${KEY}_sessions.csv" "$data/${KEY}_answers.csv" "$data/${KEY}_players.csv" &&
    check "the name is only in the residents' list" ok || check "the name is only in the residents' list" "found elsewhere"

report_checks
