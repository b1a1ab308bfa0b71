#!/usr/bin/env bash
# The real centre's faults, started by the test on 127.0.0.1: stopped
# (SIGTERM) while a batch arrives, devices whose clocks are a day wrong,
# and its disk full (a small tmpfs in a mount namespace of the test's own,
# where the test may make one; said and passed over otherwise).
#
#   centre_fault_test.sh <ondari-centre> [<ondari>]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/checks.sh"
. "$here/centre_common.sh"

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 <ondari-centre> [<ondari>]" >&2
    exit 2
fi
command -v curl >/dev/null || { check setup "curl is missing"; report_checks; exit 1; }
# Root runs it again in a mount namespace of its own, where the disk-full
# part makes a small tmpfs that goes when the test does.
if [ -z "${ONDARI_MOUNT_NS:-}" ] && [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    ONDARI_MOUNT_NS=1 exec unshare -m bash "$0" "$@"
fi
readonly CENTRE="$1" GAME="${2:-}" KEY=novari_53_emotion_recognition
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_centre_fault.XXXXXX")"
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"

start_centre() { start_centre_on "$1"; }
# pair DATA: a device token.
pair() {
    local code
    code=$("$CENTRE" --data "$1" --pair-code 2>/dev/null)
    curl -s -d "code=$code" "$url/api/pair" | sed -n 's/.*"token": "\([0-9a-f]*\)".*/\1/p'
}
# send TOKEN FILE: the answer's status; its body in $work/body.
send() {
    curl -s -o "$work/body" -w '%{http_code}' -H "Authorization: Bearer $1" -H "Content-Type: text/csv" \
        --data-binary @"$2" "$url/api/rows"
}
count_rows() { [ -f "$1" ] && echo $(($(grep -c . "$1") - 1)) || echo 0; }
# Every line whole (ends in CR LF) and none twice.
whole_and_once() {
    local f
    for f in "$1/${KEY}_sessions.csv" "$1/${KEY}_answers.csv" "$1/${KEY}_players.csv"; do
        [ ! -s "$f" ] && continue
        [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' ')" = 0d0a ] || return 1
        [ "$(grep -c $'\r$' "$f")" = "$(wc -l <"$f")" ] || return 1
        [ -z "$(sort "$f" | uniq -d)" ] || return 1
    done
}

# --- Stopped while a batch arrives: the batch in hand is stored and
# answered, then the service ends with status 0.
data="$work/stop"
start_centre "$data" || { check "the centre starts" "$(cat "$work/err")"; report_checks; exit 1; }
token=$(pair "$data")
rows 0 40 100 0badc0de >"$work/big"
curl -s -o "$work/stop_body" -w '%{http_code}' --limit-rate 200k -H "Authorization: Bearer $token" \
    -H "Content-Type: text/csv" --data-binary @"$work/big" "$url/api/rows" >"$work/stop_status" &
sender=$!
# Once the centre is reading it.
for i in $(seq 50); do
    ss -tn state established "( sport = :${url##*:} )" 2>/dev/null | grep -q . && break
    sleep 0.1
done
sleep 0.3
kill -TERM "$pid"
wait "$pid"
status=$?
pid=
wait "$sender"
[ "$status" = 0 ] && [ "$(cat "$work/stop_status")" = 200 ] && [ "$(count_rows "$data/${KEY}_answers.csv")" = 4000 ] &&
    grep -q "ending after the requests in hand" "$work/err" &&
    check "SIGTERM while a batch arrives: the batch stored and answered, then exit 0" ok ||
    check "SIGTERM while a batch arrives: the batch stored and answered, then exit 0" \
        "status $status, answer $(cat "$work/stop_status"), $(count_rows "$data/${KEY}_answers.csv") answers: $(cat "$work/err")"
start_centre "$data"
[ "$(send "$token" "$work/big")" = 200 ] && [ "$(cat "$work/body")" = '{"rows": 4080, "new": 0}' ] &&
    check "after the stop, the same batch is not taken twice" ok ||
    check "after the stop, the same batch is not taken twice" "$(cat "$work/body")"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=

# --- Clocks a day wrong: a tablet a day ahead and one a day behind send
# between the rows of a right one; every row arrives once, in the order it
# came, none dropped for its time.
data="$work/clock"
start_centre "$data"
right=$(pair "$data")
ahead=$(pair "$data")
behind=$(pair "$data")
rows 100 3 5 0badc0de >"$work/right1"
rows 200 3 5 0badc0de 1 >"$work/ahead"
rows 300 3 5 0badc0de -1 >"$work/behind"
rows 103 3 5 0badc0de >"$work/right2"
answers=
for part in right1:"$right" ahead:"$ahead" behind:"$behind" right2:"$right" ahead:"$ahead"; do
    send "${part#*:}" "$work/${part%%:*}" >/dev/null
    answers="$answers $(cat "$work/body")"
done
{ cat "$work/right1" "$work/ahead" "$work/behind" "$work/right2"; } | grep '^answer,' | cut -d, -f2- | tr -d '\r' >"$work/sent"
tail -n +2 "$data/${KEY}_answers.csv" | tr -d '\r' >"$work/got"
cmp -s "$work/sent" "$work/got" && whole_and_once "$data" && [ "$(count_rows "$data/${KEY}_sessions.csv")" = 12 ] &&
    [ "${answers##* }" = '0}' ] &&
    check "clocks a day wrong: every row once, in the order it came" ok ||
    check "clocks a day wrong: every row once, in the order it came" "answers:$answers; $(diff "$work/sent" "$work/got" | head -3)"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=

# --- The disk full: the batch that does not fit is answered 503, nothing
# of the logs is half a row, and the device keeps what the centre has not
# acknowledged and sends it once there is room.
full="$work/full"
mkdir -p "$full"
if [ -z "$GAME" ]; then
    echo "NOTE the disk full: no game given to send from"
elif [ -z "${ONDARI_MOUNT_NS:-}" ] || ! mount -t tmpfs -o size=2m tmpfs "$full" 2>/dev/null; then
    echo "NOTE the disk full: no tmpfs of the test's own can be made here (root and unshare -m are needed)"
else
    desk="$work/desk"
    mkdir -p "$desk"
    python3 - "$desk" <<'PY'
import sys
key, desk = "novari_53_emotion_recognition", sys.argv[1]
with open("%s/%s_answers.csv" % (desk, key), "w", newline="") as answers, \
     open("%s/%s_sessions.csv" % (desk, key), "w", newline="") as sessions:
    answers.write("game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,"
                  "session,strength,mode\r\n")
    sessions.write("game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
                   "wrong_actions,hints_used,restarts,score\r\n")
    for n in range(60):
        t = "2025-05-%02dT%02d:%02d:00" % (1 + n % 28, 8 + n % 10, n % 60)
        for a in range(100):
            answers.write("%s,%s,%s,%d,%d,woman,happy,happy;sad;calm,happy,1,2.5,,%032x,100,training\r\n" % (
                key, t, t, 1 + a // 5, 1 + a % 5, 0xfeed0000 + n))
        sessions.write("%s,stopped,%s,%s,60,ko,0,100,0,0,0,100\r\n" % (key, t, t))
PY
    start_centre "$full/data"
    code=$("$CENTRE" --data "$full/data" --pair-code 2>/dev/null)
    # Room for one batch of the device's (2000 answer rows) and not two.
    avail=$(df --output=avail -B 4096 "$full" | tail -1)
    dd if=/dev/zero of="$full/ballast" bs=4096 count=$((avail - 100)) status=none
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$GAME" --log-dir "$desk" --centre "$url" --pair "$code" \
        >/dev/null 2>"$work/desk_err"
    in_centre=$(count_rows "$full/data/${KEY}_answers.csv")
    grep -q "answered 503: rows are waiting to be written" "$work/desk_err" && [ "$in_centre" -lt 6000 ] &&
        whole_and_once "$full/data" && grep -q "${KEY}_answers.csv,[0-9]*," "$desk/ondari_centre_outbox.txt" &&
        check "the centre's disk full: 503, its logs whole, the device's rest kept" ok ||
        check "the centre's disk full: 503, its logs whole, the device's rest kept" \
            "$in_centre answers in: $(cat "$work/desk_err")"
    # Room again: the device's next round sends the rest, each row once.
    rm -f "$full/ballast"
    code=$("$CENTRE" --data "$full/data" --pair-code 2>/dev/null)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$GAME" --log-dir "$desk" --centre "$url" --pair "$code" \
        >/dev/null 2>"$work/desk_err"
    [ "$(count_rows "$full/data/${KEY}_answers.csv")" = 6000 ] && [ "$(count_rows "$full/data/${KEY}_sessions.csv")" = 60 ] &&
        whole_and_once "$full/data" &&
        check "with room again the device's rest arrives, every row once" ok ||
        check "with room again the device's rest arrives, every row once" \
            "$(count_rows "$full/data/${KEY}_answers.csv") answers: $(cat "$work/desk_err")"
    kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
    umount "$full"
fi

report_checks
