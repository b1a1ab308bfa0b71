# Drives a running game window with xdotool: one answer, then Escape and the
# program's end. Sourced by the whole-program tests of this folder, which set
# wid and pid (the window and the program), answers_file and sessions_file.
# shellcheck shell=bash

# The rows of a log, its header not counted (0 for no file).
rows() { [ -f "$1" ] && tail -n +2 "$1" | grep -c . || echo 0; }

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
