# Drives a game window with xdotool: the program started and its window
# found, one answer, then Escape and the program's end. Sourced by the
# whole-program tests of this folder, which set work, answers_file and
# sessions_file (and wid and pid, where they start the program themselves).
# shellcheck shell=bash

# The rows of a log, its header not counted (0 for no file).
rows() { [ -f "$1" ] && tail -n +2 "$1" | grep -c . || echo 0; }

# Starts the program and arguments given in $work (their output appended to
# $work/output.txt) and waits for its window: sets pid and wid. Without a
# window the test ends here, failed, with what the program said.
open_program() {
    (cd "$work" && exec "$@" >>"$work/output.txt" 2>&1) &
    pid=$!
    wid=$(timeout 90 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        echo "FAIL window: no game window; the program said: $(cat "$work/output.txt")"
        echo "${passed:-0} passed, $((${failed:-0} + 1)) failed"
        kill -KILL "$pid" 2>/dev/null
        exit 1
    fi
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 1
}

# Presses Space (which also starts a game from the menu) until the answer
# log grows by one row; false when it never does.
answer_once() {
    local before
    before=$(rows "$answers_file")
    for _ in $(seq 12); do
        timeout 5 xdotool key --window "$wid" space
        for _ in $(seq 20); do
            sleep 0.1
            [ "$(rows "$answers_file")" -gt "$before" ] && { sleep 1; return 0; }
        done
    done
    return 1
}

# Escape leaves for the menu, where the session's row is written; then the
# program is asked to end, and killed if it does not.
stop_program() {
    local before
    before=$(rows "$sessions_file")
    timeout 5 xdotool key --window "$wid" Escape
    for _ in $(seq 50); do [ "$(rows "$sessions_file")" -gt "$before" ] && break; sleep 0.1; done
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
