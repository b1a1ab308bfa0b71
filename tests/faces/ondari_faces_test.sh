#!/usr/bin/env bash
# ondari-faces writes every face, the check-up's included, under its name, at
# the strength and size asked for, and refuses a bad command line.
#
#   ondari_faces_test.sh <ondari-faces>
set -uo pipefail

tool="${1:?usage: $0 <ondari-faces>}"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_faces_test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Every name: three people with four pictures of each mood, the grandfather with three.
expected="$work/expected"
for person in woman man elder grandfather; do
    for mood in happy sad angry surprised worried calm; do
        echo "${person}_$mood.png"
        for n in 2 3 4; do
            [ "$person" = grandfather ] && [ "$n" = 4 ] && continue
            echo "${person}_${mood}_$n.png"
        done
    done
done | sort >"$expected"

"$tool" "$work/full" >/dev/null || fail "the default run failed"
diff <(ls "$work/full" | sort) "$expected" >/dev/null || fail "the files are not every face: $(diff <(ls "$work/full" | sort) "$expected" | head -5)"
size="$(identify -format '%w %h %[channels]' "$work/full/grandfather_calm_3.png" 2>/dev/null)"
[[ $size == "512 512 srgba"* ]] || fail "a default face is not 512 x 512 with alpha: $size"

"$tool" "$work/small" --strength 20 --size 128 >/dev/null || fail "--strength 20 --size 128 failed"
[ "$(ls "$work/small" | wc -l)" -eq "$(wc -l <"$expected")" ] || fail "not every face at 20 %"
[ "$(identify -format '%w' "$work/small/woman_happy.png")" = 128 ] || fail "--size was not kept"
"$tool" "$work/rest" --strength 0 --size 128 >/dev/null || fail "--strength 0 failed"
cmp -s "$work/small/woman_sad.png" "$work/rest/woman_sad.png" && fail "the strength made no difference"
cmp -s "$work/rest/woman_sad.png" "$work/rest/woman_happy.png" || fail "at 0 % the first sad and happy faces differ"

for bad in "" "--strength" "$work/x --strength 101" "$work/x --size 8" "$work/x --size 4096" "$work/x --size big" "$work/x --colour red" "$work/x $work/y"; do
    # shellcheck disable=SC2086
    "$tool" $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "'ondari-faces $bad' did not stop with status 2"
done

[ "$failed" -eq 0 ] && echo "PASS: ondari-faces writes every face"
exit "$failed"
