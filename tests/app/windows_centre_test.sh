#!/usr/bin/env bash
# ondari-centre.exe under Wine, as the zip holds it: on 127.0.0.1 without a
# certificate, a device paired with a code from --pair-code, a batch of rows
# posted twice and found once in the data folder, the Windows game paired
# with --centre --pair, the staff's password and report, and a stop by Ctrl+C
# that ends it cleanly; then with a certificate, pairing over HTTPS.
#
#   windows_centre_test.sh <path to ondari-windows.zip>
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
. "$(dirname "${BASH_SOURCE[0]}")/centre_common.sh"

[ $# = 1 ] && [ -f "$1" ] || { echo "usage: $0 <ondari-windows.zip>" >&2; exit 2; }
for tool in curl openssl wine; do
    command -v "$tool" >/dev/null || { check setup "$tool is missing"; report_checks; exit 1; }
done
readonly KEY=novari_53_emotion_recognition
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_windows_centre.XXXXXX")"
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; timeout 30 wineserver -w 2>/dev/null ||
        wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
    wineboot --init >/dev/null 2>&1
fi
# A data folder named in Korean, with a space, through the wide command line
# (Wine reads the arguments as UTF-8 under this locale).
export LC_ALL=C.UTF-8
folder="$work/센터 기록"
mkdir -p "$work/program" "$folder"
(cd "$work/program" && cmake -E tar xf "$(realpath "$1")") || { check setup "cannot unpack $1"; report_checks; exit 1; }
# start_centre_on runs $CENTRE: the program under Wine, in the same process.
CENTRE="$work/centre"
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$work/program/ondari-centre.exe" >"$CENTRE"
chmod +x "$CENTRE"
# Wine's Z: drive is the root.
data="Z:${folder//\//\\}"

start_centre_on "$data" 0.0.0.0:0 || { check start "the centre did not start: $(cat "$work/err")"; report_checks; exit 1; }
[[ "$url" == http://127.0.0.1:* ]] && grep -q loopback "$work/err" &&
    check "without a certificate, loopback only and said" ok ||
    check "without a certificate, loopback only and said" "$url; $(cat "$work/err")"

code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null | tr -d '\r')
token=$(curl -s -d "code=$code" "$url/api/pair" | sed -n 's/.*"token": "\([0-9a-f]*\)".*/\1/p')
[ ${#token} = 64 ] && check "a code from --pair-code gives a token" ok ||
    check "a code from --pair-code gives a token" "code '$code', token '$token'"

rows 0 2 6 a1b2c3d4 >"$work/batch"
post_rows() {
    curl -s -H "Authorization: Bearer $token" -H "Content-Type: text/csv" --data-binary @"$work/batch" "$url/api/rows"
}
first=$(post_rows)
again=$(post_rows)
answers="$folder/${KEY}_answers.csv"
lines=$(grep -c . "$answers" 2>/dev/null || echo 0)
[ "$first" = '{"rows": 16, "new": 16}' ] && [ "$again" = '{"rows": 16, "new": 0}' ] && [ "$lines" = 13 ] &&
    [ -z "$(sort "$answers" | uniq -d)" ] && check "a batch sent twice is in the data folder once" ok ||
    check "a batch sent twice is in the data folder once" "$first, then $again; $lines lines of answers"

# The Windows game paired with --centre URL --pair CODE: its players row goes
# at once, its resident under the centre's id.
desk="$work/desktop"
mkdir -p "$desk"
printf 'player,added_at,last_played,continue_level,id\r\n김순자,2025-03-01T09:00:00,,0,0badf00d\r\n' \
    >"$desk/${KEY}_residents.csv"
printf 'started_at,player,session\r\n2025-04-01T10:00:00,0badf00d,%032x\r\n' 4242 >"$desk/${KEY}_players.csv"
code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null | tr -d '\r')
(cd "$desk" && wine "$work/program/ondari.exe" --log-dir "Z:${desk//\//\\}" --centre "$url" --pair "$code") \
    >/dev/null 2>"$work/desk_err"
desk_status=$?
centre_id=$(curl -s -H "Authorization: Bearer $token" "$url/api/residents" |
    sed -n 's/^{"residents": \[{"id": "\([0-9a-f]*\)".*/\1/p')
[ "$desk_status" = 0 ] && [ -n "$centre_id" ] &&
    [ "$(grep -c "^2025-04-01T10:00:00,$centre_id,$(printf '%032x' 4242)" "$folder/${KEY}_players.csv")" = 1 ] &&
    check "the Windows game paired with --pair sends its rows under the centre's ids" ok ||
    check "the Windows game paired with --pair sends its rows under the centre's ids" \
        "status $desk_status, id '$centre_id': $(tr -d '\r' <"$work/desk_err")"

# The staff's password from a pipe, and their report, made by ondari-report.exe
# beside the centre over the Korean-named folder: the batch's two sessions.
echo 'a long password' | "$CENTRE" --data "$data" --set-password 2>/dev/null
staff=$(curl -s --data-urlencode "password=a long password" "$url/api/staff/login" |
    sed -n 's/.*"staff": "\([0-9a-f]*\)".*/\1/p')
curl -s -H "Authorization: Bearer $staff" "$url/api/report?period=all" >"$work/report.html"
grep -q '"sessions":{"total":2,' "$work/report.html" && check "the staff sign in and read the report" ok ||
    check "the staff sign in and read the report" "staff '$staff': $(head -c 200 "$work/report.html")"

# Ctrl+C (what a service wrapper sends): the console handler ends it, status 0.
kill -INT "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    check "Ctrl+C ends the centre cleanly" "it still runs"
else
    wait "$pid"
    status=$?
    pid=
    [ "$status" = 0 ] && grep -q 'ondari-centre: ended' "$work/err" && check "Ctrl+C ends the centre cleanly" ok ||
        check "Ctrl+C ends the centre cleanly" "status $status; $(tail -n 3 "$work/err")"
fi

# With a certificate: HTTPS on every address, the same pairing.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
"$CENTRE" --data "$data" --listen 0.0.0.0:0 --cert "Z:${work//\//\\}\\cert.pem" --key "Z:${work//\//\\}\\key.pem" \
    >"$work/out" 2>"$work/err" &
pid=$!
url=
for _ in $(seq 100); do
    url=$(sed -n 's#^ondari-centre: listening on \(https://[^ ]*\).*#\1#p' "$work/out" | tr -d '\r')
    [ -n "$url" ] && break
    sleep 0.1
done
code=$("$CENTRE" --data "$data" --pair-code 2>/dev/null | tr -d '\r')
port=${url##*:}
answer=$(curl -s --cacert "$work/cert.pem" --resolve "localhost:$port:127.0.0.1" -d "code=$code" \
    "https://localhost:$port/api/pair")
[[ "$url" == https://0.0.0.0:* ]] && [[ "$answer" == *'"token": "'* ]] && check "with a certificate, pairing over HTTPS" ok ||
    check "with a certificate, pairing over HTTPS" "url '$url', answer '$answer'; $(cat "$work/err")"
kill -INT "$pid"
wait "$pid" 2>/dev/null
pid=

report_checks
