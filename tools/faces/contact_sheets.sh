#!/usr/bin/env bash
# Makes the faces' two contact sheets from the drawer itself (ondari-faces):
#
#   tools/faces/contact_sheets.sh BUILD_DIR OUT_DIR
#
#   OUT_DIR/faces_contact_sheet.png     every face at full strength: a mood per
#                                       column, each picture of each person a row
#                                       (the check-up's fourth pictures and the
#                                       grandfather's included, marked)
#   OUT_DIR/faces_by_strength.png       the first picture of each person and mood at
#                                       20, 40, 60, 80 and 100 %: a mood per row,
#                                       five columns per person
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

readonly MONTAGE=/usr/bin/montage # /usr/local/bin may hold something else
readonly CELL=200
readonly SMALL=140
build="${1:?usage: contact_sheets.sh BUILD_DIR OUT_DIR}"
out="${2:?usage: contact_sheets.sh BUILD_DIR OUT_DIR}"
people=(woman man elder grandfather)
moods=(happy sad angry surprised worried calm)
strengths=(20 40 60 80 100)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$build/ondari-faces" "$work/100" --size "$CELL" >/dev/null
tiles=()
for person in "${people[@]}"; do
    for number in "" _2 _3 _4; do
        [ -e "$work/100/${person}_happy$number.png" ] || continue
        # the check-up's faces, which training never shows, are marked
        mark=""
        [ "$number" = _4 ] || [ "$person" = grandfather ] && mark=" (check-up)"
        for mood in "${moods[@]}"; do
            tiles+=(-label "$person ${mood}${number/_/ }$mark" "$work/100/${person}_$mood$number.png")
        done
    done
done
"$MONTAGE" -background "rgb(252,249,253)" -fill "rgb(52,46,54)" -font DejaVu-Sans -pointsize 12 \
    "${tiles[@]}" -tile "${#moods[@]}x" -geometry "${CELL}x${CELL}+8+8" -depth 8 "$out/faces_contact_sheet.png"

for strength in "${strengths[@]}"; do
    "$build/ondari-faces" "$work/s$strength" --strength "$strength" --size "$SMALL" >/dev/null
done
tiles=()
for mood in "${moods[@]}"; do
    for person in "${people[@]}"; do
        for strength in "${strengths[@]}"; do
            tiles+=(-label "$person $mood $strength %" "$work/s$strength/${person}_$mood.png")
        done
    done
done
"$MONTAGE" -background "rgb(252,249,253)" -fill "rgb(52,46,54)" -font DejaVu-Sans -pointsize 10 \
    "${tiles[@]}" -tile "$(( ${#people[@]} * ${#strengths[@]} ))x" -geometry "${SMALL}x${SMALL}+4+4" -depth 8 \
    "$out/faces_by_strength.png"
log "contact sheets in $out: faces_contact_sheet.png, faces_by_strength.png"
