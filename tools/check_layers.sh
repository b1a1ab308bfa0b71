#!/usr/bin/env bash
# Fails when a file under src/ includes a header from a layer above its own.
# The layers, lowest first, are the folders of src/ in build order.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
layers=(support report gfx ui content engine browser game)

rank_of() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

status=0
for dir in "$root"/src/*/; do
    layer="$(basename "$dir")"
    rank="$(rank_of "$layer")"
    if [ "$rank" -lt 0 ]; then
        echo "src/$layer/ is not in the list of layers in $0" >&2
        status=1
        continue
    fi
    while IFS=: read -r file line include; do
        target="$(sed -E 's@.*#include "([^/"]+)/.*@\1@' <<<"$include")"
        target_rank="$(rank_of "$target")"
        if [ "$target_rank" -gt "$rank" ]; then
            echo "${file#"$root"/}:$line: $layer includes from $target, a higher layer" >&2
            status=1
        fi
    done < <(grep -n -H -E '^\s*#\s*include "[^/"]+/' -r "$dir" || true)
done
[ "$status" -eq 0 ] && echo "layers: every include points down (${layers[*]})"
exit "$status"
