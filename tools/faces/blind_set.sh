#!/usr/bin/env bash
# Writes every face picture, shuffled and under numbers only, for a rater who
# has not seen the labels and names the mood of each:
#
#   tools/faces/blind_set.sh OUT_DIR [SEED]
#
#   OUT_DIR/as_is/01.png ...          the pictures as a player sees them: 256 px on the white board
#   OUT_DIR/poor_eyesight/01.png ...  the same, shuffled again, blurred and with their contrast lowered
#   OUT_DIR.key.csv                   the answer key (set, file, person, mood, picture), beside the
#                                     folder so that the folder can be handed over alone
#
# The two sets are shuffled apart, so a picture cannot be looked up in the
# other set. SEED makes the shuffle repeatable (default: a new one each run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

readonly CONVERT=/usr/bin/convert # /usr/local/bin/convert may be something else
readonly SHOWN=256                # the face's size on the game's 1440 x 900 board
readonly BOARD="#ffffff"          # the board's colour behind the face
moods="happy|sad|angry|surprised|worried|calm"

out="${1:?usage: blind_set.sh OUT_DIR [SEED]}"
seed="${2:-$RANDOM$RANDOM}"
key="${out%/}.key.csv"
icons="$ONDARI_ROOT/assets/icons"

mapfile -t pictures < <(find "$icons" -maxdepth 1 -name '*.png' -printf '%f\n' | grep -E "^[a-z]+_($moods)(_[0-9]+)?\.png$" | sort)
if [ ${#pictures[@]} -eq 0 ]; then
    log "no face pictures in $icons"
    exit 1
fi
rm -rf "$out"
mkdir -p "$out/as_is" "$out/poor_eyesight"
echo "set,file,person,mood,picture" >"$key"

# A repeatable stream of random bytes for shuf, from the seed.
random_bytes() { openssl enc -aes-128-ctr -nosalt -pass "pass:$1" </dev/zero 2>/dev/null; }

write_set() {
    local set="$1" salt="$2"
    shift 2
    local n=0 picture stem person rest mood number file
    while read -r picture; do
        n=$((n + 1))
        file="$(printf '%02d.png' "$n")"
        stem="${picture%.png}"
        person="${stem%%_*}"
        rest="${stem#*_}"
        mood="${rest%%_*}"
        number="${rest#"$mood"}"
        number="${number#_}"
        echo "$set,$file,$person,$mood,${number:-1}" >>"$key"
        "$CONVERT" "$icons/$picture" -resize "${SHOWN}x${SHOWN}" -background "$BOARD" -flatten "$@" \
            -strip -define png:exclude-chunk=date,time "$out/$set/$file"
    done < <(printf '%s\n' "${pictures[@]}" | shuf --random-source=<(random_bytes "$seed-$salt"))
}

write_set as_is 1
# Poor eyesight: detail blurred away and the contrast squeezed toward grey.
write_set poor_eyesight 2 -blur 0x2.5 +level 22%,78%

log "${#pictures[@]} pictures in $out/as_is and $out/poor_eyesight; the key is $key (seed $seed)"
