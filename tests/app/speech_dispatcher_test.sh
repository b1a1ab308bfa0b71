#!/usr/bin/env bash
# Reading aloud through a real speech-dispatcher with espeak-ng's Korean
# voice. The test starts a server of its own (its own configuration, socket,
# logs and home folder, so it needs no user session and leaves none behind),
# whose sound goes to a file through ALSA's file plugin instead of a sound
# card. The game, with reading aloud on, starts a question, which must be
# spoken: Korean chosen, sound written, no error in the server's logs. Then,
# with that server stopped, the same game finds no voice and plays on.
#
#   speech_dispatcher_test.sh <read_aloud_speaker program>
#
# Prints SKIP when speech-dispatcher or its espeak-ng module is missing.
set -uo pipefail

speaker="$1"
modules_dir=/usr/lib/speech-dispatcher-modules

if ! command -v speech-dispatcher >/dev/null || [ ! -x "$modules_dir/sd_espeak-ng" ]; then
    echo "SKIP speech-dispatcher and speech-dispatcher-espeak-ng are not installed"
    exit 0
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_speechd_test.XXXXXX")"
server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
        server_pid=""
    fi
}
trap 'stop_server; rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

mkdir -p "$work/conf/modules" "$work/home" "$work/logs" "$work/game_logs" "$work/runtime"
chmod 700 "$work/runtime"
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/conf/modules/"
cat >"$work/conf/speechd.conf" <<'EOF'
LogLevel 3
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
# The server's modules play through ALSA's default device, which this
# home's ALSA configuration makes a file.
cat >"$work/home/.asoundrc" <<EOF
pcm.!default { type file; slave.pcm "null"; file "$work/spoken.raw"; format "raw" }
EOF

socket="$work/speechd.sock"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
    speech-dispatcher --run-single --timeout 0 --config-dir "$work/conf" --module-dir "$modules_dir" \
    --communication-method unix_socket --socket-path "$socket" --log-dir "$work/logs" \
    --pid-file "$work/speechd.pid" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 200); do
    [ -S "$socket" ] && break
    sleep 0.1
done
[ -S "$socket" ] || fail "the test's speech-dispatcher made no socket: $(cat "$work/server.out")"

export SPEECHD_ADDRESS="unix_socket:$socket"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Runs the speaker; its standard input stays open until "close_speaker".
start_speaker() {
    rm -f "$work/to_speaker"
    mkfifo "$work/to_speaker"
    "$speaker" "$1" <"$work/to_speaker" >"$work/speaker.out" 2>"$work/speaker.err" &
    speaker_pid=$!
    exec 3>"$work/to_speaker"
}
close_speaker() {
    exec 3>&-
    wait "$speaker_pid"
}

# ---- a question spoken -------------------------------------------------------

start_speaker "$work/game_logs"
# Finding the Korean voice means listing espeak-ng's thousands of voices: give
# it time on a busy machine.
for _ in $(seq 1800); do
    grep -q '^state: ' "$work/speaker.out" && break
    kill -0 "$speaker_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q '^voice: ready$' "$work/speaker.out" || fail "no Korean voice found: $(cat "$work/speaker.out" "$work/speaker.err")"
said="$(sed -n 's/^said: //p' "$work/speaker.out")"
case "$said" in
    "이 분은 어떤 마음일까요? 첫째, "*) ;;
    *) fail "the question was not read: '$said'" ;;
esac
# The server told the game when the words had ended. (Into a file the sound
# goes faster than it would be heard, so the time says little here.)
ended_ms="$(sed -n 's/^ended: after \([0-9]*\) ms$/\1/p' "$work/speaker.out")"
[ -n "$ended_ms" ] || fail "the end of the words was not told: $(grep '^ended' "$work/speaker.out")"
# The speech is over once its sound stops growing.
last=-1
for _ in $(seq 600); do
    size=$(stat -c %s "$work/spoken.raw" 2>/dev/null || echo 0)
    [ "$size" -gt 0 ] && [ "$size" = "$last" ] && break
    last=$size
    sleep 0.5
done
# espeak-ng writes 22050 samples a second of 16 bits; the question lasts seconds.
size=$(stat -c %s "$work/spoken.raw" 2>/dev/null || echo 0)
[ "$size" -gt $((2 * 22050 * 2)) ] || fail "too little was spoken: $size bytes of sound"
if grep -i -E 'error|fail' "$work/logs/"*.log >"$work/errors.txt"; then
    fail "the server logged errors: $(head -5 "$work/errors.txt")"
fi
close_speaker || fail "the speaker failed: $(cat "$work/speaker.err")"
echo "spoken: $size bytes of sound, told ended after ${ended_ms:-?} ms, for: $said"

# ---- no speech-dispatcher ------------------------------------------------------

stop_server
start_speaker "$work/game_logs_without"
close_speaker || fail "without speech-dispatcher the game did not play on: $(cat "$work/speaker.out" "$work/speaker.err")"
grep -q '^voice: none$' "$work/speaker.out" || fail "without speech-dispatcher: $(cat "$work/speaker.out")"
grep -q '^state: playing switch: no_voice$' "$work/speaker.out" || fail "the switch did not say no voice: $(cat "$work/speaker.out")"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "PASS speech_dispatcher_test"
