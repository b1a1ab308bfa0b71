#!/usr/bin/env bash
# Makes every picture in docs/ from the code as it is now, with the project's
# screenshot tools, and records beside them the code they were made from
# (docs/pictures.sources), which tools/check_pictures.sh, run by the test
# command, compares with the code.
#
#   tools/make_pictures.sh
#
#   docs/screens/renderer/   the renderer's screens (render_screens)
#   docs/screens/residents/  choosing, adding and removing who plays
#                            (residents_screens)
#   docs/screens/desktop/    the real program under Xvfb (desktop_tour.sh, all
#                            20 levels at two display sizes) and the right
#                            answer's mark after a wrong one (frame_dump)
#   docs/screens/report*.png the staff report on screen and printed
#                            (report_screenshot.sh)
#   docs/screens/checkup/    the check-up on the real program and a
#                            resident's report with two (tests/app/checkup_program_test.sh)
#   docs/web/, docs/screens/browser/, docs/screens/report_in_browser.png
#                            the browser game in headless Chromium (its
#                            screenshot, residents, offline app and report
#                            tests)
#   docs/screens/windows/    ondari.exe under Wine (tools/windows/screenshot.sh)
#   docs/faces_contact_sheet.png   every face at full strength, and
#   docs/faces_by_strength.png     one face of each person and mood at 20-100 % (tools/faces/contact_sheets.sh)
#
# A picture docs/ holds that no tool made stops the run. Builds into build/,
# build-web/ and build-windows-package/; some 30-60 minutes on 2 cores.
# ONDARI_BUILD_DIR names another native Release tree to build in, and
# ONDARI_WINDOWS_ZIP a Windows package already built from this code.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ONDARI_ROOT/tools/lib/pictures.sh"

ensure_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${REPORT_TOOL_PACKAGES[@]}"
docs="$ONDARI_ROOT/docs"
build="${ONDARI_BUILD_DIR:-$ONDARI_ROOT/build}"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_pictures.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The code is read now: a file changed while the pictures are being made
# leaves them recorded as older than it.
picture_sources_now >"$work/sources"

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

log "native build in $build"
cmake -S "$ONDARI_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ondari ondari-report ondari-faces centre_logs render_screens residents_screens frame_dump

log "renderer screens"
SDL_VIDEODRIVER=dummy "$build/render_screens" "$work/renderer" >/dev/null
refresh_from "$work/renderer" "$docs/screens/renderer"

log "who is playing: the chooser and its pages"
SDL_VIDEODRIVER=dummy "$build/residents_screens" "$work/residents" >/dev/null
refresh_from "$work/residents" "$docs/screens/residents"

log "the right answer's mark after a wrong one"
SDL_VIDEODRIVER=dummy "$build/frame_dump" "$work/frames"
cp "$work/frames/feedback_wrong_1440x900.png" "$docs/screens/desktop/wrong_answer_marked_1440x900.png"

log "desktop tour (all 20 levels at two display sizes)"
"$ONDARI_ROOT/tools/screens/desktop_tour.sh" "$build/ondari"

log "staff report"
"$ONDARI_ROOT/tools/screens/report_screenshot.sh" "$build"

log "the check-up, its end and the menu after it; a resident's report with two check-ups"
ONDARI_SCREENSHOT_DIR="$work/checkup" bash "$ONDARI_ROOT/tests/app/checkup_program_test.sh" "$build/ondari" \
    "$build/ondari-report" >/dev/null
mkdir -p "$docs/screens/checkup"
cp "$work/checkup/"*.png "$docs/screens/checkup/"

log "faces' contact sheets"
"$ONDARI_ROOT/tools/faces/contact_sheets.sh" "$build" "$docs"

log "browser game"
web_out="$("$ONDARI_ROOT/tools/web/build.sh" "$ONDARI_ROOT/build-web" | tail -n 1)"
node_cache="$(ensure_node_packages)"
ONDARI_WEB_DIR="$web_out" PLAYWRIGHT_CORE="$node_cache/node_modules/playwright-core" \
    ONDARI_SCREENSHOT_DIR="$work/web" ONDARI_TEST_OUTPUT="$work" \
    node --test --test-concurrency=1 "$ONDARI_ROOT/tests/web/screenshots.test.js" "$ONDARI_ROOT/tests/web/residents.test.js" \
        "$ONDARI_ROOT/tests/web/offline.test.js" "$ONDARI_ROOT/tests/web/report.test.js"
refresh_from "$work/web" "$docs/web"
cp "$work/web/1440x900-question.png" "$docs/screens/browser/question_1440x900.png"
cp "$work/web_report.png" "$docs/screens/report_in_browser.png"

log "Windows program under Wine"
# package.sh prints the zip's path, then the installer's.
zip="${ONDARI_WINDOWS_ZIP:-$("$ONDARI_ROOT/tools/windows/package.sh" "$ONDARI_ROOT/build-windows-package" | tail -n 2 | head -n 1)}"
"$ONDARI_ROOT/tools/windows/screenshot.sh" "$zip" "$docs/screens/windows/question_wine_1440x900.png"
# The same at Windows' 150 % display scaling: drawn in the display's pixels, sharp.
ONDARI_WINE_DPI=144 ONDARI_WINE_SCREEN=2560x1440 "$ONDARI_ROOT/tools/windows/screenshot.sh" "$zip" "$docs/screens/windows/question_wine_150_percent.png"
ONDARI_WINE_DPI=192 ONDARI_WINE_SCREEN=3840x2160 "$ONDARI_ROOT/tools/windows/screenshot.sh" "$zip" "$docs/screens/windows/question_wine_200_percent.png"

{
    echo "# The code the pictures in docs/ were made from: written by tools/make_pictures.sh, checked by"
    echo "# tools/check_pictures.sh."
    cat "$work/sources"
} >"$ONDARI_ROOT/$PICTURE_SOURCES_FILE"
log "pictures made; recorded in $PICTURE_SOURCES_FILE"
