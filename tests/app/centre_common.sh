# The centre's whole-program tests' own: the real centre started, and the
# rows of simulated devices.
# shellcheck shell=bash

# rows FIRST COUNT ANSWERS PLAYER [DAYS]: COUNT sessions numbered from FIRST,
# each with its session row, its players row and ANSWERS answer rows; their
# times DAYS days later (a device whose clock is wrong).
rows() {
    python3 - "$@" <<'PY'
import sys
import datetime
first, count, answers, player = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
days = int(sys.argv[5]) if len(sys.argv) > 5 else 0
moods = ["happy", "sad", "angry", "surprised", "worried", "calm"]
for n in range(first, first + count):
    s = "%032x" % (0xc0ffee0000 + n)
    t = (datetime.datetime(2025, 3, 1 + n % 28, 8 + n % 10, n % 60) + datetime.timedelta(days=days)).isoformat()
    print("player,%s,%s,%s" % (t, player, s), end="\r\n")
    right = 0
    for a in range(answers):
        m = moods[a % 6]
        ok = a % 3 != 0
        right += ok
        print("answer,novari_53_emotion_recognition,%s,%s,%d,%d,woman,%s,%s;%s;%s,%s,%d,2.5,%s,%s" % (
            t, t, 1 + a // 5, 1 + a % 5, m, m, moods[(a + 1) % 6], moods[(a + 2) % 6],
            m if ok else moods[(a + 1) % 6], 1 if ok else 0, player, s), end="\r\n")
    print("session,%s,novari_53_emotion_recognition,stopped,%s,%s,60,ko,0,%d,%d,0,0,%d" % (
        s, t, t, right, answers - right, right), end="\r\n")
PY
}

# start_centre_on DATA [ADDRESS:PORT [OPTIONS...]]: $CENTRE on a free
# loopback port by default, its output in $work/out and $work/err; sets pid
# and url.
start_centre_on() {
    "$CENTRE" --data "$1" --listen "${2:-127.0.0.1:0}" "${@:3}" >"$work/out" 2>"$work/err" &
    pid=$!
    local i
    for i in $(seq 100); do
        url=$(sed -n 's#^ondari-centre: listening on \(http://[^ ]*\).*#\1#p' "$work/out")
        [ -n "$url" ] && return 0
        sleep 0.1
    done
    return 1
}
