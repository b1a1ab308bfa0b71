#!/usr/bin/env bash
# Writes faces drawn by the game's drawer, shuffled and under numbers only,
# for a rater who has not seen the labels and names the mood of each:
#
#   tools/faces/blind_set.sh [--few] BUILD_DIR OUT_DIR [SEED] [PERCENT...]
#
#   OUT_DIR/as_is/001.png ...          every face (the check-up's included) at each
#                                      strength (default 100), as a player sees it:
#                                      256 px on the white board
#   OUT_DIR/poor_eyesight/001.png ...  the full-strength faces again, shuffled apart,
#                                      blurred and with their contrast lowered
#   OUT_DIR.key.csv                    the answer key (set, file, person, mood,
#                                      picture, strength), beside the folder so that
#                                      the folder can be handed over alone
#
# --few keeps the first picture of each person and mood and the fourth (the
# check-up's), 42 faces a strength instead of 90. SEED makes the shuffle
# repeatable (default: a new one each run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

readonly CONVERT=/usr/bin/convert # /usr/local/bin/convert may be something else
readonly SHOWN=256                # the face's size on the game's 1440 x 900 board
readonly BOARD="#ffffff"          # the board's colour behind the face
moods="happy|sad|angry|surprised|worried|calm"

few=0
if [ "${1:-}" = --few ]; then
    few=1
    shift
fi
build="${1:?usage: blind_set.sh [--few] BUILD_DIR OUT_DIR [SEED] [PERCENT...]}"
out="${2:?usage: blind_set.sh [--few] BUILD_DIR OUT_DIR [SEED] [PERCENT...]}"
seed="${3:-$RANDOM$RANDOM}"
shift $(($# < 3 ? $# : 3))
strengths=("$@")
[ ${#strengths[@]} -gt 0 ] || strengths=(100)
key="${out%/}.key.csv"

drawn="$(mktemp -d)"
trap 'rm -rf "$drawn"' EXIT
for strength in "${strengths[@]}" 100; do
    [ -d "$drawn/$strength" ] || "$build/ondari-faces" "$drawn/$strength" --strength "$strength" --size "$SHOWN" >/dev/null
done
list_faces() { # strength/file lines
    local strength
    for strength in "$@"; do
        find "$drawn/$strength" -maxdepth 1 -name '*.png' -printf "$strength/%f\n" |
            if [ "$few" -eq 1 ]; then grep -E "/[a-z]+_($moods)(_4)?\.png$"; else grep -E "/[a-z]+_($moods)(_[0-9]+)?\.png$"; fi
    done | sort
}
rm -rf "$out"
mkdir -p "$out/as_is" "$out/poor_eyesight"
echo "set,file,person,mood,picture,strength" >"$key"

# A repeatable stream of random bytes for shuf, from the seed.
random_bytes() { openssl enc -aes-128-ctr -nosalt -pass "pass:$1" </dev/zero 2>/dev/null; }

write_set() {
    local set="$1" salt="$2" n=0 entry strength picture stem person rest mood number file
    shift 2
    local -a extra=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do extra+=("$1"); shift; done
    shift
    while read -r entry; do
        n=$((n + 1))
        file="$(printf '%03d.png' "$n")"
        strength="${entry%%/*}"
        picture="${entry#*/}"
        stem="${picture%.png}"
        person="${stem%%_*}"
        rest="${stem#*_}"
        mood="${rest%%_*}"
        number="${rest#"$mood"}"
        number="${number#_}"
        echo "$set,$file,$person,$mood,${number:-1},$strength" >>"$key"
        "$CONVERT" "$drawn/$entry" -background "$BOARD" -flatten "${extra[@]}" \
            -strip -define png:exclude-chunk=date,time "$out/$set/$file"
    done < <(list_faces "$@" | shuf --random-source=<(random_bytes "$seed-$salt"))
}

write_set as_is 1 -- "${strengths[@]}"
# Poor eyesight: detail blurred away and the contrast squeezed toward grey.
write_set poor_eyesight 2 -blur 0x2.5 +level 22%,78% -- 100

log "$(ls "$out/as_is" | wc -l) faces in $out/as_is, $(ls "$out/poor_eyesight" | wc -l) in $out/poor_eyesight; the key is $key (seed $seed)"
