# The pictures in docs/, in groups that are made apart, and for each group the
# code that decides what its pictures show, with its fingerprint.
# shellcheck shell=bash
#
# A group's sources are every file that can change one of its pictures: the
# folders of src/ that it draws with (a group that draws with src/gfx lists
# it), the page when it is the browser's, and the tools and test scripts that
# set it up and take it. Of the SDL-free folders below src/gfx, residents and
# training are in the groups whose pictures show names, strengths or check-ups;
# os, formats, logs, settings and voice are in none: they draw nothing, and
# what they decide on a screen (the waiting rows, the read-aloud switch) the
# pictures do not show. The glue in tools/make_pictures.sh is left out too:
# after a change to a group's recipe there, make that group by name.

# The groups, in the order they are made.
PICTURE_GROUPS=(renderer residents desktop report checkup faces browser browser-report windows)

# What the game's own programs draw with, on the desktop and in the browser.
PICTURE_GAME_DRAWING="src/gfx src/faces src/ui src/platform src/gamedata src/screens src/engine src/browser
                      src/game"
# The browser game as the tests serve it.
PICTURE_WEB_BUILD="web tools/web/build.sh tools/web/static_server.js tests/web/harness.js"

declare -A PICTURE_SOURCES=(
    [renderer]="src/gfx src/ui src/platform src/gamedata src/screens tools/screens/render_screens.cpp"
    [residents]="$PICTURE_GAME_DRAWING src/residents tools/screens/residents_screens.cpp"
    [desktop]="$PICTURE_GAME_DRAWING tools/screens/desktop_tour.sh tools/screens/frame_dump.cpp
               bench/engine/frame_states.h"
    [report]="src/report src/residents src/training src/game/report_* src/game/open_in_browser.cpp
              bench/report/centre_logs.cpp tools/screens/report_screenshot.sh"
    [checkup]="$PICTURE_GAME_DRAWING src/report src/residents src/training
               tests/app/checkup_program_test.sh tests/app/checks.sh"
    [faces]="src/gfx src/faces tools/faces/ondari_faces.cpp tools/faces/contact_sheets.sh"
    [browser]="$PICTURE_GAME_DRAWING src/residents $PICTURE_WEB_BUILD assets/app_icon tools/web/app_icons.js
               tools/web/offline_files.js tools/web/research_page.js
               tests/web/screenshots.test.js tests/web/residents.test.js tests/web/offline.test.js"
    [browser-report]="$PICTURE_GAME_DRAWING src/report src/residents src/training $PICTURE_WEB_BUILD
                      tests/web/report.test.js"
    [windows]="$PICTURE_GAME_DRAWING tools/windows/screenshot.sh"
)

# What each group makes, under docs/ (a folder: every picture in it); every
# picture docs/ holds is one group's.
declare -A PICTURE_FILES=(
    [renderer]="screens/renderer/"
    [residents]="screens/residents/"
    [desktop]="screens/desktop/"
    [report]="screens/report.png screens/report_print_page.png screens/report_print_overview.png"
    [checkup]="screens/checkup/"
    [faces]="faces_contact_sheet.png faces_by_strength.png"
    [browser]="web/ screens/browser/question_1440x900.png"
    [browser-report]="screens/report_in_browser.png"
    [windows]="screens/windows/"
)

# Beside the pictures: a "[group]" line for each group made, then one
# "sha256  path" line per file of its sources, sorted.
PICTURE_SOURCES_FILE=docs/pictures.sources

# True when GROUP is one of the groups.
is_picture_group() {
    local group
    for group in "${PICTURE_GROUPS[@]}"; do
        [ "$group" = "$1" ] && return 0
    done
    return 1
}

# Prints the files of a group's sources as they are in the working tree now
# (uncommitted changes included, files git ignores left out), sorted.
picture_group_files() {
    local -a sources
    # (The lists run over several lines; read stops at none of them.)
    read -r -d '' -a sources <<<"${PICTURE_SOURCES[$1]}" || true
    (
        cd "$ONDARI_ROOT" || exit
        if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            git ls-files --cached --others --exclude-standard -- "${sources[@]}"
        else
            # shellcheck disable=SC2068 # the globs are meant
            find ${sources[@]} -type f 2>/dev/null
        fi | while IFS= read -r file; do
            [ -f "$file" ] && printf '%s\n' "$file"
        done | LC_ALL=C sort -u
    )
}

# Prints, for each GROUP given, its "[group]" line and the fingerprint lines of
# its sources now. Each file is read once, however many groups hold it.
picture_fingerprints() {
    local group file line
    local -A files_of=() hash_of=()
    for group in "$@"; do
        files_of[$group]="$(picture_group_files "$group")"
    done
    while IFS= read -r line; do
        hash_of["${line#*  }"]="${line%%  *}"
    done < <(for group in "$@"; do printf '%s\n' "${files_of[$group]}"; done | LC_ALL=C sort -u | grep . |
             (cd "$ONDARI_ROOT" && xargs -r -d '\n' sha256sum --))
    for group in "$@"; do
        printf '[%s]\n' "$group"
        while IFS= read -r file; do
            [ -n "$file" ] && printf '%s  %s\n' "${hash_of[$file]}" "$file"
        done <<<"${files_of[$group]}"
    done
}

# Prints the lines recorded for GROUP in FILE (nothing when it was never made).
recorded_fingerprints() {
    awk -v want="[$2]" '/^\[/ { inside = ($0 == want); next } inside && !/^#/' "$1"
}

# Prints every picture (PNG) under docs/ that no group makes.
pictures_of_no_group() {
    local picture group entry mine
    (cd "$ONDARI_ROOT/docs" && find . -name '*.png' | sed 's|^\./||' | LC_ALL=C sort) | while IFS= read -r picture; do
        mine=0
        for group in "${PICTURE_GROUPS[@]}"; do
            for entry in ${PICTURE_FILES[$group]}; do
                case "$entry" in
                    */) [[ "$picture" == "$entry"* ]] && mine=1 ;;
                    *) [ "$picture" = "$entry" ] && mine=1 ;;
                esac
            done
        done
        [ "$mine" = 1 ] || printf 'docs/%s\n' "$picture"
    done
}
