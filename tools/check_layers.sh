#!/usr/bin/env bash
# Fails when a file under src/ includes a header from a layer above its own,
# or declares a namespace other than its folder's. The layers, lowest first,
# are the folders of src/ in build order (ONDARI_LAYERS in CMakeLists.txt).
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
layers=(os formats logs settings residents training voice report gfx faces ui platform gamedata screens centre engine browser game)

rank_of() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

# Prints file:line:name for every named namespace opened at file scope, that
# is outside any brace. Strings, character literals and comments are blanked
# first, so braces in them do not count.
file_scope_namespaces() {
    awk '
        FNR == 1 { depth = 0; in_comment = 0 }
        {
            line = $0
            if (in_comment) {
                if (index(line, "*/") == 0) next
                line = substr(line, index(line, "*/") + 2)
                in_comment = 0
            }
            gsub(/\\./, "", line)
            gsub(/"[^"]*"/, "\"\"", line)
            gsub(/'\''[^'\'']*'\''/, "0", line)
            gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", line)
            sub(/\/\/.*/, "", line)
            if (index(line, "/*") > 0) {
                line = substr(line, 1, index(line, "/*") - 1)
                in_comment = 1
            }
            if (depth == 0 && match(line, /^[ \t]*namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*\{/)) {
                name = substr(line, RSTART, RLENGTH)
                sub(/^[ \t]*namespace[ \t]+/, "", name)
                sub(/[ \t]*\{$/, "", name)
                print FILENAME ":" FNR ":" name
            }
            opened = gsub(/\{/, "{", line)
            closed = gsub(/\}/, "}", line)
            depth += opened - closed
        }' "$@"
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
    mapfile -t sources < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
    [ "${#sources[@]}" -eq 0 ] && continue
    while IFS=: read -r file line name; do
        if [ "$name" != "$layer" ] && [[ "$name" != "$layer"::* ]]; then
            echo "${file#"$root"/}:$line: namespace $name in src/$layer/ (its namespace is $layer)" >&2
            status=1
        fi
    done < <(file_scope_namespaces "${sources[@]}")
done
[ "$status" -eq 0 ] && echo "layers: every include points down, every namespace is its folder's (${layers[*]})"
exit "$status"
