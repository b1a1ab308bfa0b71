#!/usr/bin/env bash
# Two Linux users of one centre on a folder they share (a group of their
# own, chmod 2770), with the real program under Xvfb: user A with umask 077,
# user B with the default umask 022, each playing as their resident:
#   A plays one answer; B plays one answer; A plays again (the list B saved
#   is read); A is killed after an answer; B starts and ends.
# Then: every session has its row in the shared folder and none went to a
# user's home, both residents are on the list, A's killed session was turned
# into its row by B (B could open A's lock and journal), and every file in
# the folder belongs to its group, readable and writable by it. The users
# are made for the test, so it runs as root only (and says SKIP otherwise).
#
#   shared_folder_test.sh <ondari>
set -uo pipefail

readonly GAME_KEY="novari_53_emotion_recognition"

if [ "${1:-}" != --inside ]; then
    if ! { [ $# -eq 1 ] && [ -x "$1" ]; }; then
        echo "usage: $0 <ondari>" >&2
        exit 2
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP the test makes two users and needs root"
        exit 0
    fi
    for tool in xvfb-run xauth xdotool useradd groupadd setpriv; do
        command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_shared_app.XXXXXX")"
    chmod 755 "$work"
    suffix="$$"
    group="ondari_g$suffix"
    groupadd "$group" || { echo "FAIL setup: groupadd"; exit 1; }
    for who in a b; do
        mkdir -p "$work/home_$who"
        useradd -M -N -g "$group" -d "$work/home_$who" -s /bin/sh "ondari_$who$suffix" ||
            { echo "FAIL setup: useradd"; groupdel "$group"; exit 1; }
        chown "ondari_$who$suffix:$group" "$work/home_$who"
        chmod 700 "$work/home_$who"
    done
    trap 'userdel "ondari_a$suffix"; userdel "ondari_b$suffix"; groupdel "$group"; [ -n "${ONDARI_KEEP:-}" ] || rm -rf "$work"' EXIT
    mkdir -p "$work/program" "$work/shared"
    cp "$1" "$work/program/ondari"
    cp -r "$(dirname "$1")/assets" "$work/program/assets"
    chmod -R a+rX "$work/program"
    chgrp "$group" "$work/shared"
    chmod 2770 "$work/shared"
    # -ac: the two users' programs reach the display without root's cookie.
    timeout 840 xvfb-run -a -s "-screen 0 1920x1080x24 -ac" bash "${BASH_SOURCE[0]}" --inside "$work" "$suffix" "$group"
    exit $?
fi

work="$2"
suffix="$3"
group="$4"
shared="$work/shared"
sessions_file="$shared/${GAME_KEY}_sessions.csv"
answers_file="$shared/${GAME_KEY}_answers.csv"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/drive_program.sh"

# start_as WHO UMASK PLAYER: the program as that user; sets pid and wid.
start_as() {
    local who="ondari_$1$suffix"
    (cd "$work" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$work/home_$1" SDL_AUDIODRIVER=dummy \
        bash -c "umask $2; exec setpriv --reuid='$who' --regid='$group' --init-groups -- \"\$0\" \"\$@\"" \
        "$work/program/ondari" --player "$3" --log-dir "$shared" >>"$work/output_$1.txt" 2>&1) &
    pid=$!
    wid=$(timeout 90 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        echo "FAIL window: no game window for $who; it said: $(cat "$work/output_$1.txt")"
        echo "$passed passed, $((failed + 1)) failed"
        kill -KILL "$pid" 2>/dev/null
        exit 1
    fi
    sleep 1
}

play() {
    start_as "$1" "$2" "$3"
    answer_once
    check_status "answer_$4" "$?" "no answer row; $1 said: $(cat "$work/output_$1.txt")"
    stop_program
}

play a 077 사람A first_a
play b 022 사람B first_b
play a 077 사람A second_a
start_as a 077 사람A
answer_once
check_status answer_killed_a "$?" "no answer row"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
start_as b 022 사람B
sleep 2
stop_program

# Four sessions: three of A (the killed one's row made by B), one of B.
check_status four_sessions "$([ "$(rows "$sessions_file")" -eq 4 ]; echo $?)" "$(cat -A "$sessions_file")"
check_status four_answers "$([ "$(rows "$answers_file")" -eq 4 ]; echo $?)" "$(cat -A "$answers_file")"
residents=$(tail -n +2 "$shared/${GAME_KEY}_residents.csv" | cut -d, -f1 | sort | tr '\n' ' ')
check_status both_residents "$([ "$residents" = "사람A 사람B " ]; echo $?)" "$residents"
# The players file names people by their ids in the list.
id_of() { tail -n +2 "$shared/${GAME_KEY}_residents.csv" | tr -d '\r' | awk -F, -v n="$1" '$1 == n { print $5 }'; }
players=$(tail -n +2 "$shared/${GAME_KEY}_players.csv" | cut -d, -f2 | tr -d '\r' | sort | uniq -c |
    awk '{ printf "%s=%s ", $2, $1 }')
expected=$(printf '%s=3\n%s=1\n' "$(id_of 사람A)" "$(id_of 사람B)" | sort | tr '\n' ' ')
check_status players_file "$([ "$players" = "$expected" ]; echo $?)" "$players (wanted $expected)"
homes=$(find "$work/home_a" "$work/home_b" -type f | sed "s|$work/||")
check_status nothing_in_homes "$([ -z "$homes" ]; echo $?)" "$homes"
left=$(find "$shared" -name '*.journal*' | sed "s|$shared/||")
check_status no_journal_left "$([ -z "$left" ]; echo $?)" "$left"
# Every file and folder: the folder's group, which may read and write it.
unshared=$(find "$shared" -mindepth 1 \( ! -group "$group" -o ! -perm -g+rw \) -printf '%M %u:%g %P\n')
check_status all_shared "$([ -z "$unshared" ]; echo $?)" "$unshared"
# The programs' own words about their files: none.
said=$(cat "$work"/output_*.txt | grep '^ondari: ')
check_status nothing_said "$([ -z "$said" ]; echo $?)" "$said"

report_checks
