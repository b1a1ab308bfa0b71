#!/usr/bin/env bash
# Fails when a group of pictures in docs/ may be older than the code that draws
# it: the fingerprints that tools/make_pictures.sh recorded for each group
# (docs/pictures.sources) are compared with the code as it is now. Names the
# stale groups, their changed files and the command that makes them again. No
# build; a second or two.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ONDARI_ROOT/tools/lib/pictures.sh"

recorded="$ONDARI_ROOT/$PICTURE_SOURCES_FILE"
if [ ! -f "$recorded" ]; then
    echo "pictures: $PICTURE_SOURCES_FILE is missing; run tools/make_pictures.sh --all to make the pictures in docs/" >&2
    exit 1
fi
now="$(picture_fingerprints "${PICTURE_GROUPS[@]}")"
stale=()
report=""
for group in "${PICTURE_GROUPS[@]}"; do
    before="$(recorded_fingerprints "$recorded" "$group")"
    if [ -z "$before" ]; then
        stale+=("$group")
        report+="  $group: never made"$'\n'
        continue
    fi
    # diff exits 1 on a difference, which is what is looked for here.
    changed="$({ diff <(printf '%s\n' "$before") <(recorded_fingerprints <(printf '%s\n' "$now") "$group") || true; } |
        sed -n 's/^[<>] [0-9a-f]*  //p' | LC_ALL=C sort -u)"
    if [ -n "$changed" ]; then
        stale+=("$group")
        # A few of the files say why; a change to many needs no list.
        count="$(grep -c . <<<"$changed")"
        shown="$(head -n 8 <<<"$changed")"
        report+="  $group, changed since it was made:"$'\n'"    ${shown//$'\n'/$'\n'    }"$'\n'
        [ "$count" -gt 8 ] && report+="    and $((count - 8)) more"$'\n'
    fi
done
orphans="$(pictures_of_no_group)"
if [ -n "$orphans" ]; then
    echo "pictures: no group of tools/lib/pictures.sh makes these; add them to one:" >&2
    sed 's/^/  /' <<<"$orphans" >&2
    exit 1
fi
if [ "${#stale[@]}" -gt 0 ]; then
    echo "pictures: these groups of pictures in docs/ are older than the code that draws them:" >&2
    printf '%s' "$report" >&2
    if [ "${#stale[@]}" -eq "${#PICTURE_GROUPS[@]}" ]; then
        echo "Make them again and commit docs/: tools/make_pictures.sh --all" >&2
    else
        echo "Make them again and commit docs/: tools/make_pictures.sh ${stale[*]}" >&2
    fi
    exit 1
fi
echo "pictures: docs/ shows the current code"
