#!/usr/bin/env bash
# cmake --install into a prefix of a distribution's choosing (and under
# DESTDIR, as packaging tools do): the same tree each time, the command
# leading to the program, the program's files beside it.
#
#   install_test.sh <build dir>
set -uo pipefail

build="${1:?usage: $0 <build dir>}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/ondari_install_test.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

passed=0
failed=0
check_tree() {
    local name="$1" top="$2" problems=""
    [ "$(readlink -f "$top/bin/ondari")" = "$(readlink -f "$top/lib/ondari/ondari")" ] && [ -x "$top/lib/ondari/ondari" ] ||
        problems+=" bin/ondari does not lead to lib/ondari/ondari;"
    # the faces are drawn by the program: no picture files
    [ ! -e "$top/lib/ondari/assets/icons" ] || problems+=" face pictures installed;"
    [ -s "$top/lib/ondari/assets/fonts/malgun.ttf" ] || problems+=" no font;"
    [ -f "$top/lib/ondari/assets/app_icon/ondari_64.png" ] || problems+=" no window icon;"
    [ -f "$top/share/applications/ondari.desktop" ] || problems+=" no launcher;"
    [ -f "$top/share/icons/hicolor/scalable/apps/ondari.svg" ] || problems+=" no SVG icon;"
    if [ -x "$build/ondari-centre" ]; then
        [ "$(readlink -f "$top/bin/ondari-centre")" = "$(readlink -f "$top/lib/ondari/ondari-centre")" ] ||
            problems+=" bin/ondari-centre does not lead to lib/ondari/ondari-centre;"
    fi
    for page in ondari ondari-report; do
        [ -f "$top/share/man/man6/$page.6.gz" ] || problems+=" no manual page of $page;"
    done
    if [ -z "$problems" ]; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "  $name:$problems"
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
}

cmake --install "$build" --prefix "$WORK/opt/ondari" >/dev/null
check_tree prefix "$WORK/opt/ondari"
DESTDIR="$WORK/stage" cmake --install "$build" --prefix /usr/local >/dev/null
check_tree destdir "$WORK/stage/usr/local"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
