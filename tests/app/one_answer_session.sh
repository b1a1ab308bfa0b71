#!/usr/bin/env bash
# Plays one short session of the real program on the current X display: a
# game started, one question answered, the window closed as a window
# manager's close button does. Used under xvfb-run by the tests that look at
# the log such a session leaves.
#
#   one_answer_session.sh <program> <output dir> mouse|keyboard
#
# The output dir receives stdout.txt, stderr.txt and status.txt (the exit
# status), or problem.txt when the program could not be driven.
set -uo pipefail

program="$1"
output="$2"
input="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

"$program" >"$output/stdout.txt" 2>"$output/stderr.txt" &
pid=$!
wid=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
    echo "no window appeared" >"$output/problem.txt"
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi
# Drawn once the window is no longer flat.
deadline=$((SECONDS + 20))
until [ "$(timeout 10 import -window "$wid" -format '%[fx:standard_deviation > 0.02]' info: 2>/dev/null)" = 1 ]; do
    [ $SECONDS -lt $deadline ] || break
    sleep 0.2
done
if [ "$input" = mouse ]; then
    # A press anywhere in the menu starts a game; answer button 0 lies at
    # (160, 436, 548 x 126) of the 1440 x 900 window. The pause keeps the two
    # presses from counting as one double click.
    timeout 10 xdotool mousemove --window "$wid" 720 450 click 1
    sleep 1.5
    timeout 10 xdotool mousemove --window "$wid" 434 499 click 1
else
    timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null
    timeout 10 xdotool key --clearmodifiers space
    sleep 1
    timeout 10 xdotool key --clearmodifiers space
fi
sleep 1.5
/usr/bin/python3 "$here/close_window.py" "$wid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end when its window was closed" >"$output/problem.txt"
    kill -KILL "$pid" 2>/dev/null
fi
wait "$pid"
echo $? >"$output/status.txt"
