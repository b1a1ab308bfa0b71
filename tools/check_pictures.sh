#!/usr/bin/env bash
# Fails when a picture in docs/ may be older than the code that draws it: the
# fingerprints that tools/make_pictures.sh recorded beside the pictures
# (docs/pictures.sources) are compared with the code as it is now. No build;
# a second or two.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ONDARI_ROOT/tools/lib/pictures.sh"

recorded="$ONDARI_ROOT/$PICTURE_SOURCES_FILE"
if [ ! -f "$recorded" ]; then
    echo "pictures: $PICTURE_SOURCES_FILE is missing; run tools/make_pictures.sh to make the pictures in docs/" >&2
    exit 1
fi
# diff exits 1 on a difference, which is what is looked for here.
changed="$({ diff <(grep -v '^#' "$recorded") <(picture_sources_now) || true; } |
    sed -n 's/^[<>] [0-9a-f]*  //p' | LC_ALL=C sort -u)"
if [ -n "$changed" ]; then
    echo "pictures: the pictures in docs/ are older than the code that draws them; run tools/make_pictures.sh" \
         "and commit docs/. Changed since they were made:" >&2
    sed 's/^/  /' <<<"$changed" >&2
    exit 1
fi
echo "pictures: docs/ shows the current code"
