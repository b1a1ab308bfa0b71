#!/usr/bin/env bash
# Makes the pictures in docs/ from the code as it is now, group by group, with
# the project's screenshot tools, and records beside them the code each group
# was made from (docs/pictures.sources), which tools/check_pictures.sh, run by
# the test command, compares with the code.
#
#   tools/make_pictures.sh              the groups older than their code
#   tools/make_pictures.sh GROUP...     those groups
#   tools/make_pictures.sh --all        every group (some 30-60 minutes on 2 cores, 12 on 15)
#
#   renderer        docs/screens/renderer/: the renderer's screens (render_screens)
#   residents       docs/screens/residents/: choosing, adding and removing who
#                   plays (residents_screens)
#   desktop         docs/screens/desktop/: the real program under Xvfb
#                   (desktop_tour.sh, all 20 levels at two display sizes) and the
#                   right answer's mark after a wrong one (frame_dump)
#   report          docs/screens/report*.png: the staff report on screen and
#                   printed (report_screenshot.sh)
#   checkup         docs/screens/checkup/: the check-up on the real program and a
#                   resident's report with two (tests/app/checkup_program_test.sh)
#   faces           docs/faces_contact_sheet.png, docs/faces_by_strength.png:
#                   every face at full strength, one of each person and mood at
#                   20-100 % (tools/faces/contact_sheets.sh)
#   browser         docs/web/, docs/screens/browser/: the browser game in headless
#                   Chromium (its screenshot, residents and offline app tests)
#   browser-report  docs/screens/report_in_browser.png (its report test)
#   windows         docs/screens/windows/: ondari.exe under Wine (tools/windows/screenshot.sh)
#
# What each group's pictures depend on: tools/lib/pictures.sh. A picture that
# a group's folder holds and its tool did not make stops the run. Builds into
# build/, build-web/ and build-windows-package/ what the groups need.
# ONDARI_BUILD_DIR names another native Release tree to build in, and
# ONDARI_WINDOWS_ZIP a Windows package already built from this code.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ONDARI_ROOT/tools/lib/pictures.sh"

groups=()
if [ "$#" -eq 0 ] && [ ! -f "$ONDARI_ROOT/$PICTURE_SOURCES_FILE" ]; then
    groups=("${PICTURE_GROUPS[@]}")
elif [ "$#" -eq 0 ]; then
    # The stale ones, as the check names them.
    if names="$("$ONDARI_ROOT/tools/check_pictures.sh" 2>&1 >/dev/null)"; then
        log "every group of pictures shows the current code; nothing to make"
        exit 0
    fi
    read -r -a groups <<<"$(sed -n 's/^Make them again.*make_pictures\.sh //p' <<<"$names")"
    [ "${groups[*]}" = "--all" ] && groups=("${PICTURE_GROUPS[@]}")
    if [ "${#groups[@]}" -eq 0 ]; then
        # Not a stale group but something else, such as a picture of no group.
        echo "$names" >&2
        exit 1
    fi
elif [ "$1" = "--all" ]; then
    groups=("${PICTURE_GROUPS[@]}")
else
    for group in "$@"; do
        if ! is_picture_group "$group"; then
            echo "make_pictures: no group '$group'; the groups: ${PICTURE_GROUPS[*]}" >&2
            exit 2
        fi
    done
    # In the groups' own order, each once.
    for group in "${PICTURE_GROUPS[@]}"; do
        for named in "$@"; do
            [ "$named" = "$group" ] && { groups+=("$group"); break; }
        done
    done
fi
wants() {
    local group want
    for group in "${groups[@]}"; do
        for want in "$@"; do [ "$group" = "$want" ] && return 0; done
    done
    return 1
}

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${REPORT_TOOL_PACKAGES[@]}"
wants windows && ensure_packages "${WINDOWS_PACKAGES[@]}"
docs="$ONDARI_ROOT/docs"
build="${ONDARI_BUILD_DIR:-$ONDARI_ROOT/build}"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_pictures.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The code is read now: a file changed while the pictures are being made
# leaves its groups recorded as older than it.
picture_fingerprints "${groups[@]}" >"$work/sources"

# Copies every picture the docs folder holds from the folder a tool wrote.
refresh_from() {
    local made="$1" folder="$2" picture missing=0
    for picture in "$folder"/*.png; do
        if [ -f "$made/$(basename "$picture")" ]; then
            cp "$made/$(basename "$picture")" "$picture"
        else
            log "${picture#"$ONDARI_ROOT"/}: no tool made it"
            missing=1
        fi
    done
    return $missing
}

make_renderer() {
    SDL_VIDEODRIVER=dummy "$build/render_screens" "$work/renderer" >/dev/null
    refresh_from "$work/renderer" "$docs/screens/renderer"
}

make_residents() {
    SDL_VIDEODRIVER=dummy "$build/residents_screens" "$work/residents" >/dev/null
    refresh_from "$work/residents" "$docs/screens/residents"
}

make_desktop() {
    SDL_VIDEODRIVER=dummy "$build/frame_dump" "$work/frames"
    cp "$work/frames/feedback_wrong_1440x900.png" "$docs/screens/desktop/wrong_answer_marked_1440x900.png"
    "$ONDARI_ROOT/tools/screens/desktop_tour.sh" "$build/ondari"
}

make_report() {
    "$ONDARI_ROOT/tools/screens/report_screenshot.sh" "$build"
}

make_checkup() {
    ONDARI_SCREENSHOT_DIR="$work/checkup" bash "$ONDARI_ROOT/tests/app/checkup_program_test.sh" "$build/ondari" \
        "$build/ondari-report" >/dev/null
    mkdir -p "$docs/screens/checkup"
    cp "$work/checkup/"*.png "$docs/screens/checkup/"
}

make_faces() {
    "$ONDARI_ROOT/tools/faces/contact_sheets.sh" "$build" "$docs"
}

# The browser game's tests that take pictures, run on the web build.
web_pictures() {
    local tests=() test
    for test in "$@"; do tests+=("$ONDARI_ROOT/tests/web/$test"); done
    if [ -z "${web_out:-}" ]; then
        web_out="$("$ONDARI_ROOT/tools/web/build.sh" "$ONDARI_ROOT/build-web" | tail -n 1)"
        node_cache="$(ensure_node_packages)"
    fi
    ONDARI_WEB_DIR="$web_out" PLAYWRIGHT_CORE="$node_cache/node_modules/playwright-core" \
        ONDARI_SCREENSHOT_DIR="$work/web" ONDARI_TEST_OUTPUT="$work" \
        node --test --test-concurrency=1 "${tests[@]}"
}

make_browser() {
    web_pictures screenshots.test.js residents.test.js offline.test.js
    refresh_from "$work/web" "$docs/web"
    cp "$work/web/1440x900-question.png" "$docs/screens/browser/question_1440x900.png"
}

make_browser-report() {
    web_pictures report.test.js
    cp "$work/web_report.png" "$docs/screens/report_in_browser.png"
}

make_windows() {
    # package.sh prints the zip's path, then the installer's.
    local zip
    zip="${ONDARI_WINDOWS_ZIP:-$("$ONDARI_ROOT/tools/windows/package.sh" "$ONDARI_ROOT/build-windows-package" |
        tail -n 2 | head -n 1)}"
    "$ONDARI_ROOT/tools/windows/screenshot.sh" "$zip" "$docs/screens/windows/question_wine_1440x900.png"
    # The same at Windows' 150 % and 200 % display scaling: drawn in the display's pixels, sharp.
    ONDARI_WINE_DPI=144 ONDARI_WINE_SCREEN=2560x1440 "$ONDARI_ROOT/tools/windows/screenshot.sh" "$zip" \
        "$docs/screens/windows/question_wine_150_percent.png"
    ONDARI_WINE_DPI=192 ONDARI_WINE_SCREEN=3840x2160 "$ONDARI_ROOT/tools/windows/screenshot.sh" "$zip" \
        "$docs/screens/windows/question_wine_200_percent.png"
}

# Writes GROUP's fingerprints, taken above, into the record; the other
# groups' stay as they were.
record() {
    local recorded="$ONDARI_ROOT/$PICTURE_SOURCES_FILE" group
    {
        echo "# The code each group of pictures in docs/ was made from: written by tools/make_pictures.sh,"
        echo "# checked by tools/check_pictures.sh. A \"[group]\" line, then a \"sha256  path\" line per file."
        for group in "${PICTURE_GROUPS[@]}"; do
            if [ "$group" = "$1" ]; then
                echo "[$group]"
                recorded_fingerprints "$work/sources" "$group"
            elif [ -f "$recorded" ] && [ -n "$(recorded_fingerprints "$recorded" "$group")" ]; then
                echo "[$group]"
                recorded_fingerprints "$recorded" "$group"
            fi
        done
    } >"$work/recorded"
    mv "$work/recorded" "$recorded"
}

# The native programs the groups take their pictures with.
targets=()
wants renderer && targets+=(render_screens)
wants residents && targets+=(residents_screens)
wants desktop && targets+=(ondari frame_dump)
wants report && targets+=(ondari-report centre_logs)
wants checkup && targets+=(ondari ondari-report)
wants faces && targets+=(ondari-faces)
if [ "${#targets[@]}" -gt 0 ]; then
    log "native build in $build"
    cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target "${targets[@]}"
fi

for group in "${groups[@]}"; do
    log "pictures: $group"
    "make_$group"
    record "$group"
done
log "pictures made: ${groups[*]}; recorded in $PICTURE_SOURCES_FILE"
