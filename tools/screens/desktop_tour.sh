#!/usr/bin/env bash
# Plays the real desktop program under Xvfb at two display sizes and saves a
# screenshot of each screen a player meets: the menu, the guide, a question,
# the answer message, level complete and game complete.
#
#   tools/screens/desktop_tour.sh [path to ondari]    (default: build/ondari)
#
# ONDARI_TOUR_DISPLAYS="1366x768" limits the run to some display sizes.
# Writes docs/screens/desktop/<screen>_<W>x<H>.png, W x H being the window size
# (1440x900 on a 1920x1080 display, 1306x740 on 1366x768). Reaching game
# complete means playing all 20 levels: 100 answers on button 0, some minutes
# per size. The program runs as a copy in a temporary directory, so its session
# log stays out of the build tree.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

readonly IMPORT=/usr/bin/import
readonly CONVERT=/usr/bin/convert # /usr/local/bin/convert may be something else
readonly LOG_NAME="novari_53_emotion_recognition_sessions.csv"
OUT_DIR="$ONDARI_ROOT/docs/screens/desktop"

# ---------------------------------------------------------------- outer run --

outer_main() {
    local program="${1:-$ONDARI_ROOT/build/ondari}"
    if [ ! -x "$program" ]; then
        log "no program at $program: build it first (cmake --build build --target ondari)"
        exit 1
    fi
    local work
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_tour.XXXXXX")"
    # shellcheck disable=SC2064 # the directory is known now
    trap "rm -rf '$work'" EXIT
    mkdir -p "$OUT_DIR"

    local size
    for size in ${ONDARI_TOUR_DISPLAYS:-1920x1080 1366x768}; do
        rm -rf "$work/program"
        mkdir -p "$work/program"
        cp "$program" "$work/program/ondari"
        cp -r "$(dirname "$program")/assets" "$work/program/assets"
        log "display $size"
        if ! xvfb-run -a -s "-screen 0 ${size}x24" bash "${BASH_SOURCE[0]}" --inside "$work/program/ondari"; then
            log "the tour on the $size display failed"
            exit 1
        fi
    done
    log "screenshots in $OUT_DIR"
}

# ---------------------------------------------------------- inside Xvfb ------

PID=""
WID=""
W=0
H=0
SCRATCH=""
LOG_FILE=""
STATE=""
SIGNATURE=""

xdo() { timeout 10 xdotool "$@"; }
shoot() { timeout 10 "$IMPORT" -window "$WID" "$1" 2>/dev/null; }

# Saves a screenshot (any format ImageMagick reads) as <name>_<W>x<H>.png.
save() {
    "$CONVERT" "$1" "$OUT_DIR/${2}_${W}x${H}.png"
    log "saved ${2}_${W}x${H}.png"
}

# Answer button 0 as x y w h.
button0() {
    case "${W}x${H}" in
        1440x900) echo "160 436 548 126" ;;
        1306x740) echo "93 436 548 121" ;;
        *) log "no layout known for a ${W}x${H} window" && return 1 ;;
    esac
}

# Takes a screenshot into $SCRATCH/state.ppm and classifies it into STATE
# (question, feedback, level_complete, other) and SIGNATURE (a hash of the
# "단계 / 문항" corner, new with every question). Button 0's left border
# shows the buttons; strong colour at the bottom centre the red or green
# message; strong colour mid-screen without buttons the level-complete title.
look() {
    local bx by bh values
    read -r bx by _ bh <<<"$(button0)"
    if ! shoot "$SCRATCH/state.ppm"; then
        STATE=gone
        return
    fi
    values=$("$CONVERT" "$SCRATCH/state.ppm" -write mpr:shot +delete \
        \( mpr:shot -crop "16x40+$((bx - 8))+$((by + bh / 3))" +repage \) \
        \( mpr:shot -crop "200x60+$((W / 2 - 100))+$((H - 80))" +repage \
        -colorspace HCL -channel G -separate +channel \) \
        \( mpr:shot -crop "400x$((H / 5))+$((W / 2 - 200))+$((H * 3 / 10))" +repage \
        -colorspace HCL -channel G -separate +channel \) \
        \( mpr:shot -crop "220x80+30+22" +repage \) \
        -format '%[fx:standard_deviation > 0.02] %[fx:maxima > 0.3] %#\n' info:)
    local -a lines
    mapfile -t lines <<<"$values"
    SIGNATURE=$(cut -d' ' -f3 <<<"${lines[3]}")
    if [ "$(cut -d' ' -f2 <<<"${lines[1]}")" = 1 ]; then
        STATE=feedback
    elif [ "$(cut -d' ' -f1 <<<"${lines[0]}")" = 1 ]; then
        STATE=question
    elif [ "$(cut -d' ' -f2 <<<"${lines[2]}")" = 1 ]; then
        STATE=level_complete
    else
        STATE=other
    fi
}

# Looks until STATE is the one wanted; gives up after a minute.
look_until() {
    local deadline=$((SECONDS + 60))
    while :; do
        look
        [ "$STATE" = "$1" ] && return 0
        if [ "$STATE" = gone ] || [ $SECONDS -ge $deadline ]; then
            log "waited in vain for $1 (window shows: $STATE)"
            return 1
        fi
        sleep 0.1
    done
}

click_button0() {
    local bx by bw bh
    read -r bx by bw bh <<<"$(button0)"
    xdo mousemove --window "$WID" $((bx + bw / 2)) $((by + bh / 2)) click 1
}

# Runs a test command until it succeeds, for up to the given seconds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            log "gave up waiting for: $*"
            return 1
        fi
        sleep 0.1
    done
}
drawn() { [ "$(timeout 10 "$IMPORT" -window "$WID" -format '%[fx:standard_deviation > 0.02]' info:)" = 1 ]; }
# Takes a screenshot into the file and tells whether its hash is (not) the given one.
shot_is() { shoot "$1" && [ "$("$CONVERT" "$1" -format '%#' info:)" = "$2" ]; }
shot_is_not() { shoot "$1" && [ "$("$CONVERT" "$1" -format '%#' info:)" != "$2" ]; }

game_completed() { [ -f "$LOG_FILE" ] && grep -q ',completed,' "$LOG_FILE"; }

inside_main() {
    local program="$1"
    LOG_FILE="$(dirname "$program")/session_logs/$LOG_NAME"
    SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/ondari_tour_shots.XXXXXX")"
    trap 'if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; fi; rm -rf "$SCRATCH"' EXIT

    "$program" >"$SCRATCH/program_output.txt" 2>&1 &
    PID=$!
    WID=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$PID" --name '^Ondari$' | head -n 1)
    timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || xdo windowfocus "$WID"
    eval "$(xdo getwindowgeometry --shell "$WID" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    W=$WIDTH
    H=$HEIGHT
    button0 >/dev/null

    # The menu, once drawn.
    wait_for 30 drawn
    sleep 0.5
    shoot "$SCRATCH/menu.ppm"
    save "$SCRATCH/menu.ppm" menu

    # The guide: I opens it, Escape goes back.
    local menu_hash
    menu_hash=$("$CONVERT" "$SCRATCH/menu.ppm" -format '%#' info:)
    xdo key i
    wait_for 30 shot_is_not "$SCRATCH/guide.ppm" "$menu_hash"
    sleep 0.5
    shoot "$SCRATCH/guide.ppm"
    save "$SCRATCH/guide.ppm" guide
    xdo key Escape
    wait_for 30 shot_is "$SCRATCH/back.ppm" "$menu_hash"

    # A question, then the message after answering it.
    xdo key space
    look_until question
    save "$SCRATCH/state.ppm" question
    click_button0
    look_until feedback
    save "$SCRATCH/state.ppm" feedback

    # The rest of the game: answer each new question on button 0 and go on
    # from each level complete with Space (saving the first), until the log holds the
    # completed game. The row is written before game complete is drawn, so
    # the log is read after each look, never trusting a look alone.
    local answered="$SIGNATURE" answered_at=$SECONDS answers=1 level_complete_saved=0
    while :; do
        look
        if game_completed; then break; fi
        case "$STATE" in
            question)
                # A click that seems lost is repeated after a while.
                if [ "$SIGNATURE" != "$answered" ] || [ $((SECONDS - answered_at)) -gt 8 ]; then
                    click_button0
                    [ "$SIGNATURE" != "$answered" ] && answers=$((answers + 1))
                    answered="$SIGNATURE"
                    answered_at=$SECONDS
                    [ $((answers % 10)) -eq 0 ] && log "$answers answers"
                fi
                ;;
            level_complete)
                if [ $level_complete_saved -eq 0 ]; then
                    save "$SCRATCH/state.ppm" level_complete
                    level_complete_saved=1
                fi
                # Space, not a click: a click that opened the next level
                # would hold off the answer's click for half a second.
                xdo key space
                ;;
            gone)
                log "the window is gone"
                exit 1
                ;;
        esac
        sleep 0.1
    done
    sleep 0.5
    shoot "$SCRATCH/complete.ppm"
    save "$SCRATCH/complete.ppm" game_complete

    kill -TERM "$PID"
    wait "$PID" || true
    PID=""
}

if [ "${1:-}" = --inside ]; then
    shift
    inside_main "$@"
else
    outer_main "$@"
fi
