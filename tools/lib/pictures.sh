# The code that decides what the pictures in docs/ show, and its fingerprint.
# shellcheck shell=bash
#
# The set: everything that draws or lays out a screen (src/ but its SDL-free
# lowest folders, os to voice), the page (web/), the faces' drawer and the
# icon, the contact sheets' script, and the tools and test scripts that
# set up and take the pictures. A change to any of these may change a picture.

PICTURE_SOURCES=(
    src/gfx src/faces src/ui src/platform src/gamedata src/screens src/engine src/browser src/report src/game
    web assets/app_icon tools/faces
    tools/screens bench/engine/frame_states.h bench/report/centre_logs.cpp tools/web/build.sh tools/windows/screenshot.sh
    tests/web/harness.js tests/web/screenshots.test.js tests/web/residents.test.js tests/web/offline.test.js
    tests/web/report.test.js
    tools/make_pictures.sh tools/lib/pictures.sh
)
# Beside the pictures: one "sha256  path" line per file of the set, sorted.
PICTURE_SOURCES_FILE=docs/pictures.sources

# Prints the fingerprint lines of the set as it is in the working tree now
# (uncommitted changes included, files git ignores left out).
picture_sources_now() {
    (
        cd "$ONDARI_ROOT"
        if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            git ls-files --cached --others --exclude-standard -- "${PICTURE_SOURCES[@]}"
        else
            find "${PICTURE_SOURCES[@]}" -type f
        fi | LC_ALL=C sort -u | while IFS= read -r file; do
            [ -f "$file" ] && sha256sum -- "$file"
        done
    )
}
