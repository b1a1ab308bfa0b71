#!/usr/bin/env bash
# Runs the real desktop program under Xvfb, drives it with xdotool the way a
# player would, and checks its window and the session log it writes.
#
#   desktop_program_test.sh <path to the ondari executable>
#   desktop_program_test.sh <path to the Windows package, ondari-windows.zip> <hold_file.exe>
#   desktop_program_test.sh --inside installed <ondari.exe> <results file> <log folder>
#
# The last form plays one answer in a copy the Windows installer put in place,
# whose log lies in <log folder>; it runs inside the caller's Xvfb and Wine
# prefix (tests/app/windows_setup_test.sh).
#
# Given the Windows package, it unpacks it and runs ondari.exe under Wine
# instead (in a Wine prefix of its own): the window, a level by
# mouse, closing the window, a start that fails and shows its box, a copy
# killed after three answers, a log held open by another program
# (hold_file.exe, as a spreadsheet holds it), and an answer in a copy
# unpacked under a folder with a Korean name. The Linux program is also
# started with no display at all, where it must end at once, and with a
# display driver that does not exist, where it shows its box (through
# zenity) like the Windows build. On both, a copy of the program alone in an
# empty folder plays a question with its face.
#
# The program writes its log beside itself, so it runs as a copy (the binary
# and its assets/ folder) in a temporary directory, never in the build tree.
# Each display size runs in its own xvfb-run; each check inside prints
# "PASS name" or "FAIL name" after its reasons, and the outer run counts them.
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"
readonly LOG_NAME="${GAME_KEY}_sessions.csv"
readonly LOG_HEADER="game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score"
readonly IMPORT=/usr/bin/import
readonly CONVERT=/usr/bin/convert # /usr/local/bin/convert may be something else

# ---------------------------------------------------------------- outer run --

# Waits for this prefix's Wine server to end, and ends it if it lingers.
stop_wine_server() {
    timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}

# Started where no display can be opened (no X, no Wayland, and SDL's
# drivers that show nothing not asked for): the program says so in one line
# on standard error and ends with status 1 at once, with no row.
check_no_display() {
    local program="$1" name="no_display_exits_1" rc
    (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$program" \
        >"$WORK/no_display_out.txt" 2>"$WORK/no_display_err.txt")
    rc=$?
    if [ $rc -ne 1 ]; then
        echo "  $name: exit status $rc, expected 1 (124: still running after 60 s)" >>"$WORK/results"
        echo "FAIL $name" | tee -a "$WORK/results"
    elif ! grep -q "^ondari: could not start: no screen could be opened (.*)\. " "$WORK/no_display_err.txt"; then
        echo "  $name: no line saying no screen could be opened on standard error: $(head -c 400 "$WORK/no_display_err.txt")" >>"$WORK/results"
        echo "FAIL $name" | tee -a "$WORK/results"
    elif [ -e "$(dirname "$program")/session_logs" ]; then
        echo "  $name: a session log folder was made" >>"$WORK/results"
        echo "FAIL $name" | tee -a "$WORK/results"
    else
        echo "PASS $name" | tee -a "$WORK/results"
    fi
}

outer_main() {
    if [ $# -lt 1 ] || { [ ! -x "$1" ] && [[ "$1" != *.zip ]]; } || { [[ "$1" == *.zip ]] && [ ! -f "${2:-}" ]; }; then
        echo "usage: $0 <path to the ondari executable> | <the Windows package> <hold_file.exe> (got: ${*:-nothing})" >&2
        exit 2
    fi
    local program="$1" tool
    HOLD_FILE="${2:-}"
    for tool in xvfb-run xauth xdotool "$IMPORT" "$CONVERT"; do
        if ! command -v "$tool" >/dev/null; then
            echo "FAIL setup: $tool is missing (install xvfb, xauth, xdotool, imagemagick)" >&2
            echo "0 passed, 1 failed"
            exit 1
        fi
    done
    local source_dir
    source_dir="$(cd "$(dirname "$program")" && pwd)"
    if [[ "$program" != *.zip ]] && [ ! -d "$source_dir/assets" ]; then
        echo "FAIL setup: no assets/ beside $program" >&2
        echo "0 passed, 1 failed"
        exit 1
    fi

    WORK="$(mktemp -d "${TMPDIR:-/tmp}/ondari_desktop_test.XXXXXX")"
    trap 'rm -rf "$WORK"' EXIT
    # The user's data folder, where rows that cannot go in would wait, is the test's own.
    export XDG_DATA_HOME="$WORK/data"
    : >"$WORK/results"

    local size rc sizes=(1920x1080 1366x768 failing_start) copy="$WORK/program/ondari" dir
    if [[ "$program" == *.zip ]]; then
        # The Windows package, unpacked twice: under a plain folder and under
        # one whose name the system's narrow code page may not hold.
        sizes=(1920x1080 korean failing_start)
        copy="$WORK/program/ondari.exe"
        for dir in "$WORK/program" "$WORK/온다리 게임"; do
            mkdir -p "$dir"
            (cd "$dir" && cmake -E tar xf "$(realpath "$program")") || {
                echo "FAIL setup: cannot unpack $program" >&2
                echo "0 passed, 1 failed"
                exit 1
            }
        done
        # A prefix, and so a Wine server, of its own: a server that programs
        # without a display started (the tests run beside this one) has no
        # desktop for the window, and the program shows none.
        export WINEPREFIX="$WORK/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        trap 'stop_wine_server; rm -rf "$WORK"' EXIT
        wineboot --init >/dev/null 2>&1
        stop_wine_server
    else
        mkdir -p "$WORK/program"
        cp "$program" "$copy"
        cp -r "$source_dir/assets" "$WORK/program/assets"
    fi

    [[ "$program" == *.zip ]] || check_no_display "$copy"

    for size in "${sizes[@]}"; do
        echo "== display ${size}"
        local target="$copy" screen="$size"
        if [ "$size" = korean ]; then
            target="$WORK/온다리 게임/ondari.exe"
            screen=1920x1080
        elif [ "$size" = failing_start ]; then
            screen=1920x1080
        fi
        timeout 420 xvfb-run -a -s "-screen 0 ${screen}x24" \
            bash "${BASH_SOURCE[0]}" --inside "$size" "$target" "$WORK/results" "$HOLD_FILE"
        rc=$?
        # The next display needs a server that starts on it.
        [[ "$program" != *.zip ]] || stop_wine_server
        if [ $rc -ne 0 ]; then
            echo "FAIL display_${size}: the run on this display ended with status $rc" | tee -a "$WORK/results"
        fi
    done

    local passed failed
    passed=$(grep -c '^PASS ' "$WORK/results")
    failed=$(grep -c '^FAIL ' "$WORK/results")
    if [ "$failed" -gt 0 ]; then
        echo "-- failures:"
        grep -E '^(FAIL |  )' "$WORK/results"
    fi
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}

# ---------------------------------------------------------- inside Xvfb ------

PROGRAM=""
PROGRAM_DIR=""
LAUNCHER=""
STOP=TERM
PLATFORM_NAME=Linux
RESULTS=""
SCRATCH=""
PID=""
WID=""
CASE_FAILED=0

# X tools with a bound: a lost reply must fail a check, not hang the run.
xdo() { timeout 10 xdotool "$@"; }
shoot() { timeout 10 "$IMPORT" -window "$WID" "$1" 2>/dev/null; }

# A check collects its failures with fail; finish_case then counts it once.
fail() {
    echo "  $1: $2" | tee -a "$RESULTS"
    CASE_FAILED=1
}
finish_case() {
    if [ $CASE_FAILED -eq 0 ]; then
        echo "PASS $1" | tee -a "$RESULTS"
    else
        echo "FAIL $1" | tee -a "$RESULTS"
    fi
}

# The log beside the program, or where an installed copy keeps it (LOG_DIR).
LOG_DIR=""
log_file() { echo "${LOG_DIR:-$PROGRAM_DIR/session_logs}/$LOG_NAME"; }

# Rows in the log, the header not counted.
row_count() {
    local file
    file="$(log_file)"
    if [ -f "$file" ]; then
        tail -n +2 "$file" | grep -c .
    else
        echo 0
    fi
}

# Starts the program; sets PID, WID and WINDOW_SIZE once its window shows a
# drawn frame. Only a window of this process counts: one of an earlier run may
# linger while the X server catches up. Job control (set -m) leaves SIGINT at
# its default in the child, as in a terminal; a background job of a script
# would otherwise start with SIGINT ignored, and SDL keeps it so.
start_program() {
    set -m
    (cd "$SCRATCH" && exec $LAUNCHER "$PROGRAM" >"$SCRATCH/program_output.txt" 2>&1) &
    PID=$!
    set +m
    WID=$(timeout 40 xdotool search --sync --all --onlyvisible --pid "$PID" --name '^Ondari$' 2>/dev/null |
        head -n 1)
    [ -n "$WID" ] || return 1
    timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || xdo windowfocus "$WID"
    WINDOW_SIZE=$(window_size)
    local deadline=$((SECONDS + 15))
    while [ $SECONDS -lt $deadline ]; do
        # Drawn once the window is no longer flat.
        [ "$(timeout 10 "$IMPORT" -window "$WID" -format '%[fx:standard_deviation > 0.02]' info: 2>/dev/null)" = 1 ] &&
            return 0
        sleep 0.1
    done
    return 1
}

# Stops a program a check gave up on.
kill_program() {
    if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
        kill -KILL "$PID" 2>/dev/null
        wait "$PID" 2>/dev/null
    fi
    PID=""
    WID=""
}

# Sends a signal and waits up to 10 s for the program to end; sets EXIT_STATUS
# to its status, or to "running" when it did not end.
EXIT_STATUS=""
signal_and_wait() {
    kill "-$1" "$PID"
    wait_for_end
}

# Closes the window the way its close button does (Windows program under
# Wine: taskkill without /f posts WM_CLOSE) and waits as signal_and_wait does.
close_and_wait() {
    timeout 20 wine taskkill /im ondari.exe >/dev/null 2>&1
    wait_for_end
}

# Waits up to 10 s for the program to end; sets EXIT_STATUS.
wait_for_end() {
    local tries stat=""
    for ((tries = 0; tries < 100; tries++)); do
        stat=$(ps -o stat= -p "$PID" 2>/dev/null)
        [[ -z "$stat" || "$stat" == Z* ]] && break
        sleep 0.1
    done
    if [[ -n "$stat" && "$stat" != Z* ]]; then
        EXIT_STATUS=running
        return
    fi
    wait "$PID"
    EXIT_STATUS=$?
    PID=""
}

# The window's size as WIDTHxHEIGHT.
window_size() {
    local WIDTH="" HEIGHT=""
    eval "$(xdo getwindowgeometry --shell "$WID" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    echo "${WIDTH}x${HEIGHT}"
}

# Answer button 0 as x y w h, for the window sizes of the two displays.
button0_rect() {
    case "$1" in
        1440x900) echo "160 436 548 126" ;;
        1306x740) echo "93 436 548 121" ;;
        *) return 1 ;;
    esac
}

# What the window shows, as "state signature". The state is question (answer
# buttons, no message), feedback (the message box under the buttons),
# level_complete (no buttons, a coloured title mid-screen), other, or gone
# when no screenshot can be taken. The signature is a hash of the "단계 / 문항"
# corner, which changes with every question.
#   buttons:  button 0's left border crosses a strip that is flat elsewhere
#   feedback: strong colour (chroma) at the bottom centre, where the red or
#             green message sits; the buttons there are pale purple and grey
#             (in the smaller window the message overlaps the bottom buttons)
#   title:    strong colour where the level-complete title sits
screen_state() {
    local w="${WINDOW_SIZE%x*}" h="${WINDOW_SIZE#*x}" bx by bh
    read -r bx by _ bh <<<"$BUTTON0"
    if ! shoot "$SCRATCH/state.ppm"; then
        echo gone -
        return
    fi
    local values
    values=$(timeout 10 "$CONVERT" "$SCRATCH/state.ppm" -write mpr:shot +delete \
        \( mpr:shot -crop "16x40+$((bx - 8))+$((by + bh / 3))" +repage \) \
        \( mpr:shot -crop "200x60+$((w / 2 - 100))+$((h - 80))" +repage \
            -colorspace HCL -channel G -separate +channel \) \
        \( mpr:shot -crop "400x$((h / 5))+$((w / 2 - 200))+$((h * 3 / 10))" +repage \
            -colorspace HCL -channel G -separate +channel \) \
        \( mpr:shot -crop "220x80+30+22" +repage \) \
        -format '%[fx:standard_deviation > 0.02] %[fx:maxima > 0.3] %#\n' info: 2>/dev/null)
    local -a lines
    mapfile -t lines <<<"$values"
    if [ "${#lines[@]}" -lt 4 ]; then
        echo gone -
        return
    fi
    local buttons feedback title signature
    buttons=$(cut -d' ' -f1 <<<"${lines[0]}")
    feedback=$(cut -d' ' -f2 <<<"${lines[1]}")
    title=$(cut -d' ' -f2 <<<"${lines[2]}")
    signature=$(cut -d' ' -f3 <<<"${lines[3]}")
    if [ "$feedback" = 1 ]; then
        echo feedback "$signature"
    elif [ "$buttons" = 1 ]; then
        echo question "$signature"
    elif [ "$title" = 1 ]; then
        echo level_complete -
    else
        echo other -
    fi
}

# Polls until the window shows the given state (up to 10 s: the machine may be
# busy); sets STATE and SIGNATURE to what was seen last; returns 1 on time-out.
STATE=""
SIGNATURE=""
wait_for_state() {
    local wanted="$1" deadline=$((SECONDS + 10))
    while :; do
        read -r STATE SIGNATURE <<<"$(screen_state)"
        [ "$STATE" = "$wanted" ] && return 0
        [ "$STATE" = gone ] || [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

# After an answer: polls until the message has come and gone, that is until a
# new question (another signature) or the level-complete screen shows. The
# message itself lasts only 1.2 s and a busy machine may take a screenshot
# less often, so seeing it is not required. Sets STATE, SIGNATURE, SAW_FEEDBACK.
SAW_FEEDBACK=0
wait_after_answer() {
    local previous="$1" deadline=$((SECONDS + 15))
    SAW_FEEDBACK=0
    while :; do
        read -r STATE SIGNATURE <<<"$(screen_state)"
        case "$STATE" in
            feedback) SAW_FEEDBACK=1 ;;
            level_complete) return 0 ;;
            question) [ "$SIGNATURE" != "$previous" ] && return 0 ;;
            gone) return 1 ;;
        esac
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

click_button0() {
    local bx by bw bh
    read -r bx by bw bh <<<"$BUTTON0"
    xdo mousemove --window "$WID" $((bx + bw / 2)) $((by + bh / 2)) click 1
}

# Checks the log has exactly one row more than before, with the given status
# and a given number of answers (correct + wrong); CR LF line ends throughout.
check_one_new_row() {
    local name="$1" rows_before="$2" status="$3" answers="$4" file
    file="$(log_file)"
    if [ ! -f "$file" ]; then
        fail "$name" "no session log at $file"
        return
    fi
    local rows_after
    rows_after=$(row_count)
    if [ "$rows_after" -ne $((rows_before + 1)) ]; then
        fail "$name" "expected exactly one new log row, found $((rows_after - rows_before))"
        return
    fi
    if [ "$(head -n 1 "$file" | tr -d '\r')" != "$LOG_HEADER" ]; then
        fail "$name" "unexpected log header: $(head -n 1 "$file")"
        return
    fi
    if grep -qv $'\r$' "$file"; then
        fail "$name" "a log line does not end in CR LF"
        return
    fi
    local row
    row=$(tail -n 1 "$file" | tr -d '\r')
    local -a f
    IFS=, read -r -a f <<<"$row"
    if [ "${#f[@]}" -ne 12 ]; then
        fail "$name" "row has ${#f[@]} fields, not 12: $row"
    elif [ "${f[0]}" != "$GAME_KEY" ]; then
        fail "$name" "row is for game '${f[0]}': $row"
    elif [ "${f[1]}" != "$status" ]; then
        fail "$name" "row status is '${f[1]}', expected '$status': $row"
    elif ! [[ "${f[7]}" =~ ^[0-9]+$ && "${f[8]}" =~ ^[0-9]+$ ]] || [ $((f[7] + f[8])) -ne "$answers" ]; then
        fail "$name" "correct_actions + wrong_actions should be $answers: $row"
    fi
}

check_no_new_row() {
    local name="$1" rows_before="$2" rows_after
    rows_after=$(row_count)
    if [ "$rows_after" -ne "$rows_before" ]; then
        fail "$name" "expected no new log row, found $((rows_after - rows_before)): $(tail -n 1 "$(log_file)")"
    fi
}

# Ends the program with a signal, or with CLOSE by closing its window.
check_exit() {
    local name="$1" signal="$2" how="SIG$2"
    if [ "$signal" = CLOSE ]; then
        how="closing the window"
        close_and_wait
    else
        signal_and_wait "$signal"
    fi
    if [ "$EXIT_STATUS" = running ]; then
        fail "$name" "still running 10 s after $how"
        kill_program
    elif [ "$EXIT_STATUS" != 0 ]; then
        fail "$name" "exit status $EXIT_STATUS after $how, expected 0; program output ends:
$(tail -n 5 "$SCRATCH/program_output.txt")"
    fi
}

# Starts the program for one check; on failure reports it and returns 1.
begin_case() {
    CASE_FAILED=0
    if ! start_program; then
        fail "$1" "no visible window named Ondari with a drawn frame within the time allowed"
        kill_program
        return 1
    fi
    if ! BUTTON0=$(button0_rect "$WINDOW_SIZE"); then
        fail "$1" "window is $WINDOW_SIZE, a size this test has no layout for"
        kill_program
        return 1
    fi
}

# Space in the menu starts a game: the first question shows.
start_game() {
    xdo key --clearmodifiers space
    wait_for_state question || {
        fail "$1" "no question after Space in the menu (window shows: $STATE)"
        return 1
    }
}

# The window of a fresh start: its caption and size. Then SIGTERM (Windows:
# closing the window) in the menu: no game was started, so no row is written,
# the status is 0, and the banner named the platform.
case_window_and_menu_signal() {
    local size="$1" expected="$2" name="window_$1"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local caption rows_before
    caption=$(xdo getwindowname "$WID")
    [ "$caption" = Ondari ] || fail "$name" "caption is '$caption', expected 'Ondari'"
    [ "$WINDOW_SIZE" = "$expected" ] || fail "$name" "window is $WINDOW_SIZE, expected $expected"
    finish_case "$name"

    name="${STOP}_in_menu_$size"
    CASE_FAILED=0
    rows_before=$(row_count)
    check_exit "$name" "$STOP"
    check_no_new_row "$name" "$rows_before"
    grep -q "^현재 플랫폼: $PLATFORM_NAME" "$SCRATCH/program_output.txt" ||
        fail "$name" "no banner line '현재 플랫폼: $PLATFORM_NAME' on standard output"
    finish_case "$name"
}

# A whole level with the mouse: five answers on button 0, each followed by
# the next question, the fifth by level complete. The window is then closed
# (SIGTERM; on Windows its close message): the unfinished game is logged as
# stopped with its five answers.
case_play_level() {
    local name="play_level_by_mouse_$1"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local rows_before answer expected messages=0
    rows_before=$(row_count)
    start_game "$name" || {
        kill_program
        finish_case "$name"
        return
    }
    for answer in 1 2 3 4 5; do
        expected=question
        [ $answer -eq 5 ] && expected=level_complete
        click_button0
        if ! wait_after_answer "$SIGNATURE" || [ "$STATE" != "$expected" ]; then
            fail "$name" "after answer $answer expected $expected, window shows: $STATE"
            kill_program
            finish_case "$name"
            return
        fi
        messages=$((messages + SAW_FEEDBACK))
    done
    [ $messages -gt 0 ] || fail "$name" "no answer message was seen on any of the five answers"
    check_exit "$name" "$STOP"
    check_one_new_row "$name" "$rows_before" stopped 5
    finish_case "$name"
}

# A signal while a question waits for its answer: one stopped row, status 0.
case_signal_in_question() {
    local signal="$1" name="SIG${1}_during_question"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local rows_before
    rows_before=$(row_count)
    start_game "$name" || {
        kill_program
        finish_case "$name"
        return
    }
    check_exit "$name" "$signal"
    check_one_new_row "$name" "$rows_before" stopped 0
    finish_case "$name"
}

# The menu's start button by mouse starts a game; after one answer,
# "처음 화면으로" at the right of the top bar leaves it: one stopped row with
# that answer is written at once, and the menu shows again.
case_start_and_back_by_mouse() {
    local name="start_button_and_back_by_mouse_$1"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local rows_before w="${WINDOW_SIZE%x*}" deadline
    rows_before=$(row_count)
    # The start button's middle: centred, 300 to 404 from the top.
    xdo mousemove --window "$WID" $((w / 2)) 352 click 1
    if ! wait_for_state question; then
        fail "$name" "no question after clicking the start button (window shows: $STATE)"
        kill_program
        finish_case "$name"
        return
    fi
    sleep 0.6  # a click within half a second of a new screen counts as a double click
    click_button0
    if ! wait_after_answer "$SIGNATURE" || [ "$STATE" != question ]; then
        fail "$name" "no next question after clicking button 0 (window shows: $STATE)"
    fi
    sleep 0.6
    # The top bar's last button, 28 from the window's right edge.
    xdo mousemove --window "$WID" $((w - 90)) 64 click 1
    deadline=$((SECONDS + 10))
    until [ "$(row_count)" -gt "$rows_before" ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
    check_one_new_row "$name" "$rows_before" stopped 1
    read -r STATE SIGNATURE <<<"$(screen_state)"
    [ "$STATE" = other ] || fail "$name" "the window shows $STATE after 처음 화면으로, not the menu"
    check_exit "$name" "$STOP"
    check_one_new_row "$name" "$rows_before" stopped 1
    finish_case "$name"
}

# One answer by mouse at the smaller layout: the click lands on button 0 and
# the next question follows.
case_answer_by_mouse() {
    local name="answer_by_mouse_$1"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local rows_before
    rows_before=$(row_count)
    start_game "$name" || {
        kill_program
        finish_case "$name"
        return
    }
    click_button0
    if ! wait_after_answer "$SIGNATURE" || [ "$STATE" != question ]; then
        fail "$name" "no next question after clicking button 0 (window shows: $STATE)"
    fi
    check_exit "$name" "$STOP"
    check_one_new_row "$name" "$rows_before" stopped 1
    finish_case "$name"
}

# A double click on the menu, where many players click twice out of habit: the
# first click starts the game, the second lands on answer button 0 of the
# first question and must not answer it. For three seconds no answer message
# shows (a busy machine may miss one, so the log decides): closing the window
# then logs the session as stopped with no answers.
case_double_click_on_menu() {
    local name="double_click_on_menu_$1"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local rows_before bx by bw bh saw_question=0 deadline
    rows_before=$(row_count)
    read -r bx by bw bh <<<"$BUTTON0"
    xdo mousemove --window "$WID" $((bx + bw / 2)) $((by + bh / 2)) click --repeat 2 --delay 120 1
    deadline=$((SECONDS + 3))
    while [ $SECONDS -lt $deadline ]; do
        read -r STATE SIGNATURE <<<"$(screen_state)"
        case "$STATE" in
            question) saw_question=1 ;;
            feedback)
                fail "$name" "the second click answered question 1"
                break
                ;;
            gone) break ;;
        esac
        sleep 0.1
    done
    [ $saw_question -eq 1 ] || fail "$name" "no question after the double click in the menu (window shows: $STATE)"
    check_exit "$name" TERM
    check_one_new_row "$name" "$rows_before" stopped 0
    finish_case "$name"
}

# After a start that failed (PID is the program's): a box titled 온다리
# shows and waits for the player, and once it is closed the program ends
# with status 1 and the given line on standard error.
expect_failure_box() {
    local name="$1" line="$2" box
    # On Linux the box is zenity's window, a process of its own; this display
    # holds nothing else.
    local owner=(--pid "$PID")
    [ -n "$LAUNCHER" ] || owner=()
    box=$(timeout 120 xdotool search --sync --all --onlyvisible "${owner[@]}" --name '^온다리$' 2>/dev/null | head -n 1)
    if [ -z "$box" ]; then
        fail "$name" "no box titled 온다리 within 120 s"
    else
        WID="$box"
        shoot "$SCRATCH/box.png" || fail "$name" "the box could not be screenshotted"
        xdo windowfocus --sync "$box" 2>/dev/null
        xdo key --window "$box" Return
    fi
    wait_for_end
    if [ "$EXIT_STATUS" = running ]; then
        fail "$name" "still running 10 s after the box was closed"
        kill_program
    elif [ "$EXIT_STATUS" != 1 ]; then
        fail "$name" "exit status $EXIT_STATUS, expected 1"
    fi
    grep -q "^$line (" "$SCRATCH/program_errors.txt" ||
        fail "$name" "no line '$line (...' on standard error: $(head -c 400 "$SCRATCH/program_errors.txt")"
}

# A start that fails (the display driver asked for does not exist) is told
# in the box and on standard error. No row.
readonly NO_SCREEN_LINE="ondari: could not start: no screen could be opened"
case_failing_start() {
    local name="failing_start_shows_a_box" rows_before
    CASE_FAILED=0
    rows_before=$(row_count)
    (cd "$SCRATCH" && SDL_VIDEODRIVER=no_such_display exec $LAUNCHER "$PROGRAM" \
        >"$SCRATCH/program_output.txt" 2>"$SCRATCH/program_errors.txt") &
    PID=$!
    expect_failure_box "$name" "$NO_SCREEN_LINE"
    check_no_new_row "$name" "$rows_before"
    finish_case "$name"
}

# The program copied alone to an empty folder (as staff do when they put it
# on the desktop instead of a shortcut) still plays: it draws its faces
# itself and takes its fonts from the system. A question shows a face on its
# board, an answer is taken, and the row goes beside the copy.
case_copied_alone() {
    local name="copied_alone_plays" alone="$SCRATCH/alone" program="$PROGRAM" program_dir="$PROGRAM_DIR"
    mkdir -p "$alone"
    cp "$PROGRAM" "$alone/"
    PROGRAM="$alone/$(basename "$program")"
    PROGRAM_DIR="$alone"
    if begin_case "$name" && start_game "$name"; then
        # The board's middle, where the face sits: not flat white.
        local w="${WINDOW_SIZE%x*}"
        shoot "$SCRATCH/alone.png" &&
            [ "$(timeout 10 "$CONVERT" "$SCRATCH/alone.png" -crop "160x160+$((w / 2 - 80))+190" +repage \
                -format '%[fx:standard_deviation > 0.05]' info: 2>/dev/null)" = 1 ] ||
            fail "$name" "no face on the question's board"
        sleep 0.6  # a click within half a second of a new screen counts as a double click
        click_button0
        wait_after_answer "$SIGNATURE" && [ "$STATE" = question ] ||
            fail "$name" "no next question after an answer (window shows: $STATE)"
        check_exit "$name" "$STOP"
        check_one_new_row "$name" 0 stopped 1
    else
        kill_program
    fi
    PROGRAM="$program"
    PROGRAM_DIR="$program_dir"
    finish_case "$name"
}

# Plays n answers on button 0 from a fresh question; returns 1 (reported)
# when a next question or the level-complete screen does not follow.
answer_n() {
    local name="$1" n="$2" answer
    for ((answer = 1; answer <= n; answer++)); do
        click_button0
        if ! wait_after_answer "$SIGNATURE"; then
            fail "$name" "after answer $answer the window shows: $STATE"
            return 1
        fi
    done
}

# Killed with SIGKILL after three answers (no clean-up runs, as in a power
# cut or when Windows ends the process): nothing is written then, and the
# next start writes exactly one "stopped" row with the three answers before
# the player does anything.
case_killed_after_three_answers() {
    local name="SIGKILL_after_three_answers"
    begin_case "$name" || {
        finish_case "$name"
        return
    }
    local rows_before
    rows_before=$(row_count)
    if ! start_game "$name" || ! answer_n "$name" 3; then
        kill_program
        finish_case "$name"
        return
    fi
    kill_program
    check_no_new_row "$name" "$rows_before"
    if ! start_program; then
        fail "$name" "the program did not show its window again"
        kill_program
        finish_case "$name"
        return
    fi
    check_one_new_row "$name" "$rows_before" stopped 3
    check_exit "$name" "$STOP"
    check_one_new_row "$name" "$rows_before" stopped 3
    finish_case "$name"
}

# Whether the menu shows the staff's line under its subtitle (rows that wait):
# text in the band where nothing else is drawn.
staff_line_shown() {
    shoot "$SCRATCH/menu.png" || return 2
    # The staff's lines sit just above the line of keys, below the buttons
    # and their lines.
    [ "$(timeout 10 "$CONVERT" "$SCRATCH/menu.png" -crop "1200x150+120+645" +repage \
        -format '%[fx:standard_deviation > 0.02]' info: 2>/dev/null)" = 1 ]
}

# Another program holds the session log open and denies writing (as a
# spreadsheet does): a session played meanwhile ends as usual, its row waits
# and the menu says so to the staff; once the file is let go, the row goes in
# (within the game's retry) and the line leaves the menu.
case_log_held_by_another_program() {
    local name="log_held_open_by_another_program"
    CASE_FAILED=0
    local log released="$SCRATCH/released" rows_before deadline
    log="$(log_file)"
    if [ ! -f "$log" ] || [ -z "$HOLD_FILE" ]; then
        fail "$name" "no log to hold (${log}) or no hold_file.exe given"
        finish_case "$name"
        return
    fi
    rows_before=$(row_count)
    rm -f "$released"
    wine "$HOLD_FILE" "$log" "$released" >"$SCRATCH/hold.txt" 2>&1 &
    local holder=$!
    deadline=$((SECONDS + 60))
    until grep -q holding "$SCRATCH/hold.txt" 2>/dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
    if ! grep -q holding "$SCRATCH/hold.txt"; then
        fail "$name" "hold_file.exe did not hold the log: $(cat "$SCRATCH/hold.txt")"
        touch "$released"
        finish_case "$name"
        return
    fi
    if ! begin_case "$name" || ! start_game "$name" || ! answer_n "$name" 1; then
        kill_program
        touch "$released"
        finish_case "$name"
        return
    fi
    xdo key --clearmodifiers Escape
    sleep 1.5
    check_no_new_row "$name" "$rows_before"
    staff_line_shown || fail "$name" "the menu shows no line about the waiting row"
    touch "$released"
    wait "$holder"
    deadline=$((SECONDS + 20))
    until [ "$(row_count)" -gt "$rows_before" ] || [ $SECONDS -ge $deadline ]; do sleep 0.5; done
    check_one_new_row "$name" "$rows_before" stopped 1
    sleep 1
    ! staff_line_shown || fail "$name" "the menu still shows the line once the row is in"
    check_exit "$name" "$STOP"
    finish_case "$name"
}

inside_main() {
    local display_size="$1"
    PROGRAM="$2"
    PROGRAM_DIR="$(dirname "$PROGRAM")"
    RESULTS="$3"
    # The fourth word: the helper that holds the log (Windows package), or
    # where an installed copy keeps its log.
    if [ "$display_size" = installed ]; then
        LOG_DIR="${4:-}"
    else
        HOLD_FILE="${4:-}"
    fi
    SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/ondari_desktop_shots.XXXXXX")"
    trap 'kill_program; rm -rf "$SCRATCH"' EXIT

    if [[ "$PROGRAM" == *.exe ]]; then
        LAUNCHER=wine
        STOP=CLOSE
        PLATFORM_NAME=Windows
        case "$display_size" in
            1920x1080)
                case_window_and_menu_signal "$display_size" 1440x900
                case_play_level "$display_size"
                case_start_and_back_by_mouse "$display_size"
                case_killed_after_three_answers
                case_log_held_by_another_program
                ;;
            korean)
                case_answer_by_mouse "$display_size"
                ;;
            failing_start)
                case_failing_start
                case_copied_alone
                ;;
            # A copy the installer put in place (tests/app/windows_setup_test.sh,
            # which runs this inside its own Xvfb and Wine prefix).
            installed)
                case_answer_by_mouse "$display_size"
                ;;
        esac
        return
    fi
    case "$display_size" in
        failing_start)
            # SDL shows its box through zenity here, as on a Linux desktop.
            case_failing_start
            case_copied_alone
            ;;
        1920x1080)
            case_window_and_menu_signal "$display_size" 1440x900
            case_play_level "$display_size"
            case_start_and_back_by_mouse "$display_size"
            case_double_click_on_menu "$display_size"
            case_signal_in_question TERM
            case_signal_in_question INT
            case_killed_after_three_answers
            ;;
        1366x768)
            case_window_and_menu_signal "$display_size" 1306x740
            case_answer_by_mouse "$display_size"
            ;;
        *)
            echo "FAIL display_$display_size: no checks for this display size" | tee -a "$RESULTS"
            ;;
    esac
}

if [ "${1:-}" = --inside ]; then
    shift
    inside_main "$@"
    # Failed checks are in the results; a status other than 0 means the run broke.
    exit 0
else
    outer_main "$@"
fi
