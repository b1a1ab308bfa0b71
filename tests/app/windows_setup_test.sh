#!/usr/bin/env bash
# The Windows installer under Wine, used the way an IT contractor and a care
# centre use it:
#   - a silent install for the user (/S): the programs in
#     %LOCALAPPDATA%\Programs\Ondari, the Start menu entries "온다리" and
#     "온다리 기록 보기" and the desktop shortcut "온다리" pointing at them with
#     the game's icon, and one entry in Apps;
#   - the installed game: its window, one answer, its row in
#     %LOCALAPPDATA%\Ondari\session_logs, the staff report made from it there,
#     and nothing new in the program's own folder;
#   - a newer version (built here with the next version number and signed
#     with a certificate made here) over the game left open: the game closes
#     with its session's row written, there is still one Apps entry, of the
#     new version, and the installer, the programs and the uninstaller pass
#     osslsigncode verify;
#   - the build's installer made again with a certificate after an unsigned
#     build: signed (osslsigncode verify), and unsigned again without it;
#   - the other kind of install (for all users over this user's, and this
#     user's over one for all) and an older version over a newer one stop
#     with their exit codes (3 and 4), /Downgrade lets the older one in;
#   - the log folder the uninstaller's last page names: the usual one, and
#     the one a settings file chooses, named in Korean;
#   - the silent uninstall: programs and shortcuts gone, the log untouched;
#   - for all users (/AllUsers /S): Program Files, HKLM and the shared Start
#     menu, and its silent removal.
#
#   windows_setup_test.sh SETUP.exe ZIP ICON WELCOME
#
# SETUP is the installer the build made; ZIP, ICON and WELCOME are what it was
# made from (tools/windows/make_setup.sh). Everything runs in one Xvfb with a
# Wine prefix and a home folder of its own: Wine links the Windows desktop to
# the home folder, which must not be the real one.
set -uo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
readonly HERE ROOT
readonly LOG_NAME="novari_53_emotion_recognition_sessions.csv"
readonly APPS_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall'

# ---------------------------------------------------------------- outer run --

if [ "${1:-}" != --inside ]; then
    if [ $# -ne 4 ] || [ ! -f "$1" ]; then
        echo "usage: $0 SETUP.exe ZIP ICON WELCOME (got: ${*:-nothing})" >&2
        exit 2
    fi
    for tool in wine wineboot winepath xvfb-run xdotool makensis osslsigncode openssl iconv; do
        if ! command -v "$tool" >/dev/null; then
            echo "FAIL setup: $tool is missing"
            echo "0 passed, 1 failed"
            exit 1
        fi
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_setup_test.XXXXXX")"
    export HOME="$work/home" WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
    # No Mono or Gecko prompts; no menu entries made on the Linux desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
    mkdir -p "$HOME"
    trap '{ timeout 30 wineserver -w || wineserver -k; } 2>/dev/null; rm -rf "$work"' EXIT
    timeout 840 xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --inside "$work" "$@"
    exit $?
fi

# ---------------------------------------------------------- inside Xvfb ------

WORK="$2"
SETUP="$(realpath "$3")"
ZIP="$(realpath "$4")"
ICON="$(realpath "$5")"
WELCOME="$(realpath "$6")"
source "$HERE/checks.sh"

win_var() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
same_text_ignoring_case() { [ "${1,,}" = "${2,,}" ]; }

# The Apps entries of Ondari in HIVE (HKCU or HKLM), as the exported .reg
# text of each: its lines from the key's name to the blank line after it.
apps_entries() {
    local file="$WORK/apps_$1.reg"
    rm -f "$file"
    wine reg export "$1\\$APPS_KEY" "$(winepath -w "$file" | tr -d '\r')" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' |
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /\n"DisplayName"="온다리"(\n|$)/'
}
count_entries() { grep -c '^\[' <<<"$1"; }
# A Windows path as a .reg file writes it inside quotes.
reg_text() { echo "${1//\\/\\\\}"; }

# missing_reg_lines ENTRY LINE...: the lines the entry lacks, or nothing.
missing_reg_lines() {
    local entry="$1" line missing=""
    shift
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$entry" || missing+=" [$line]"
    done
    echo "$missing"
}

# shortcut_problems LNK TARGET: what is wrong with the shortcut, if anything:
# missing, pointing elsewhere, or not showing the game's icon (ondari.exe's
# first, beside TARGET).
shortcut_problems() {
    local lnk="$1" target="$2" icon="${2%\\*}\\ondari.exe,0" fields got_target got_icon
    if [ ! -f "$lnk" ]; then
        echo "no $lnk"
        return
    fi
    fields="$(python3 "$HERE/lnk_fields.py" "$lnk")" || {
        echo "cannot read $lnk"
        return
    }
    got_target="$(sed -n 's/^target\t//p' <<<"$fields")"
    got_icon="$(sed -n 's/^icon\t//p' <<<"$fields")"
    same_text_ignoring_case "$got_target" "$target" || echo "$(basename "$lnk") points at '$got_target', not '$target'"
    same_text_ignoring_case "$got_icon" "$icon" || echo "$(basename "$lnk") shows the icon '$got_icon', not '$icon'"
}

# Waits up to 30 s for the uninstaller, which runs on from a copy of itself
# after the command returns, to take the folder away.
wait_until_gone() {
    local deadline=$((SECONDS + 30))
    while [ -e "$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.5; done
}

# check_silent_install NAME FOLDER MENU DESKTOP SWITCH...: runs the installer
# with the switches, then checks its exit status, the files it put in FOLDER
# (a Windows path) and its shortcuts in the Start menu and desktop folders
# MENU and DESKTOP.
check_silent_install() {
    local name="$1" folder_win="$2" menu="$3" desktop="$4" folder status problems="" file icons
    shift 4
    wine "$SETUP" "$@"
    status=$?
    check "${name}_exit_status" "$([ $status -eq 0 ] && echo ok || echo "exit $status")"
    folder="$(unix_path "$folder_win")"
    for file in ondari.exe ondari-report.exe ondari-centre.exe RESEARCH_BASIS.md FONT_LICENSE.txt \
        THIRD_PARTY_NOTICES.txt assets/fonts/malgun.ttf ondari-installed.txt uninstall.exe; do
        [ -f "$folder/$file" ] || problems+=" no $file;"
    done
    [ ! -e "$folder/assets/icons" ] || problems+=" face pictures installed;"
    check "${name}_files" "${problems:-ok}"
    problems="$(shortcut_problems "$menu/온다리.lnk" "$folder_win\\ondari.exe")
$(shortcut_problems "$menu/온다리 기록 보기.lnk" "$folder_win\\ondari-report.exe")
$(shortcut_problems "$desktop/온다리.lnk" "$folder_win\\ondari.exe")"
    problems="$(grep . <<<"$problems" | tr '\n' ';')"
    check "${name}_shortcuts" "${problems:-ok}"
}

# check_silent_uninstall NAME FOLDER MENU DESKTOP HIVE: runs the uninstaller
# in FOLDER (a Windows path) with /S, then checks that the folder, the
# shortcuts and the Apps entry in HIVE are gone.
check_silent_uninstall() {
    local name="$1" folder menu="$3" desktop="$4" hive="$5" problems="" lnk
    folder="$(unix_path "$2")"
    wine "$folder/uninstall.exe" /S
    wait_until_gone "$folder"
    [ ! -e "$folder" ] || problems+=" the program folder stays: $(find "$folder" | tr '\n' ' ');"
    for lnk in "$menu/온다리.lnk" "$menu/온다리 기록 보기.lnk" "$desktop/온다리.lnk"; do
        [ ! -e "$lnk" ] || problems+=" $(basename "$lnk") stays;"
    done
    [ "$(count_entries "$(apps_entries "$hive")")" -eq 0 ] || problems+=" the Apps entry stays;"
    check "$name" "${problems:-ok}"
}

log_step() { echo "== [${SECONDS} s] $*"; }

# check_refused NAME CODE VERSION SWITCH...: the installer with the switches
# stops with exit CODE, and the Apps entries still hold one Ondari, VERSION.
check_refused() {
    local name="$1" code="$2" kept="$3" status entries
    shift 3
    wine "$SETUP" "$@"
    status=$?
    entries="$(apps_entries HKCU)$(apps_entries HKLM)"
    if [ $status -ne "$code" ]; then
        check "$name" "exit $status, not $code"
    elif [ "$(count_entries "$entries")" -ne 1 ] || ! grep -qxF "\"DisplayVersion\"=\"$kept\"" <<<"$entries"; then
        check "$name" "the Apps entries changed: $entries"
    else
        check "$name" ok
    fi
}

# The folder ondari-report.exe in INSTDIR names for the uninstaller's last page.
log_folder_named() {
    local file="$WORK/log_folder.txt"
    rm -f "$file"
    (cd "$WORK" && wine "$INSTDIR/ondari-report.exe" --log-folder "$(winepath -w "$file" | tr -d '\r')") >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$file" 2>/dev/null
}

# The installed game, started as its shortcut starts it, with a game begun
# (Space in the menu): its session is open. Sets GAME_PID.
GAME_PID=""
start_game_with_a_session() {
    (cd "$INSTDIR" && exec wine "$INSTDIR/ondari.exe" >"$WORK/game_output.txt" 2>&1) &
    GAME_PID=$!
    local wid menu deadline=$((SECONDS + 20))
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ondari$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] || return 1
    # The menu, once drawn: a picture that is not flat.
    while [ "$(window_picture "$wid" '%[fx:standard_deviation > 0.02]')" != 1 ]; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
    menu="$(window_picture "$wid" '%#')"
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    timeout 5 xdotool key --clearmodifiers space
    # The first question replaces the menu.
    while [ "$(window_picture "$wid" '%#')" = "$menu" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}
window_picture() { timeout 10 /usr/bin/import -window "$1" -format "$2" info: 2>/dev/null; }

# After an update over the running game: the game ended by itself with
# status 0, and its log gained one row, its session's, as "stopped".
game_closed_with_one_stopped_row() {
    if kill -0 "$GAME_PID" 2>/dev/null; then
        echo "the game still runs"
        kill -KILL "$GAME_PID" 2>/dev/null
        return
    fi
    wait "$GAME_PID"
    local status=$? before after
    if [ $status -ne 0 ]; then
        echo "the game ended with status $status"
        return
    fi
    before=$(wc -l <"$WORK/log_after_play")
    after=$(wc -l <"$LOG_DIR/$LOG_NAME")
    if [ "$after" -ne $((before + 1)) ] || ! cmp -s -n "$(wc -c <"$WORK/log_after_play")" \
        "$WORK/log_after_play" "$LOG_DIR/$LOG_NAME"; then
        echo "expected the log as before and one row more; it has $after lines, had $before"
    elif ! tail -n 1 "$LOG_DIR/$LOG_NAME" | grep -q '^novari_53_emotion_recognition,stopped,'; then
        echo "its new row is not a stopped session: $(tail -n 1 "$LOG_DIR/$LOG_NAME")"
    else
        echo ok
    fi
}

log_step "Wine prefix"
wineboot --init >/dev/null 2>&1
LOCAL_WIN="$(win_var LOCALAPPDATA)"
LOCAL="$(unix_path "$LOCAL_WIN")"
MENU="$(unix_path "$(win_var APPDATA)")/Microsoft/Windows/Start Menu/Programs"
DESKTOP="$(unix_path "$(win_var USERPROFILE)")/Desktop"
INSTDIR_WIN="$LOCAL_WIN\\Programs\\Ondari"
INSTDIR="$LOCAL/Programs/Ondari"
LOG_DIR="$LOCAL/Ondari/session_logs"
version="$(basename "$SETUP" .exe)"
version="${version#ondari-setup-}"

log_step "silent install for this user"
check_silent_install user_install "$INSTDIR_WIN" "$MENU" "$DESKTOP" /S
user_entries="$(apps_entries HKCU)"
machine_entries="$(apps_entries HKLM)"
if [ "$(count_entries "$user_entries")" -ne 1 ] || [ "$(count_entries "$machine_entries")" -ne 0 ]; then
    check apps_entry "expected one entry for this user and none for all, found: $user_entries $machine_entries"
else
    missing="$(missing_reg_lines "$user_entries" '"DisplayName"="온다리"' "\"DisplayVersion\"=\"$version\"" \
        '"Publisher"="Ondari"' "\"DisplayIcon\"=\"$(reg_text "$INSTDIR_WIN\\ondari.exe"),0\"" \
        "\"InstallLocation\"=\"$(reg_text "$INSTDIR_WIN")\"" \
        "\"UninstallString\"=\"\\\"$(reg_text "$INSTDIR_WIN\\uninstall.exe")\\\"\"" \
        "\"QuietUninstallString\"=\"\\\"$(reg_text "$INSTDIR_WIN\\uninstall.exe")\\\" /S\"")"
    grep -q '^"EstimatedSize"=dword:0000[0-9a-f]\{4\}$' <<<"$user_entries" ||
        missing+=" [an EstimatedSize of some KB]"
    check apps_entry "${missing:-ok}"
fi
if [ -z "${ONDARI_SIGN_CERT:-}" ]; then
    if osslsigncode verify -in "$SETUP" >/dev/null 2>&1; then
        check unsigned_without_certificate "the build signed the installer with no certificate given"
    else
        check unsigned_without_certificate ok
    fi
fi

log_step "one kind of install at a time"
check_refused all_users_over_this_users_stops 3 "$version" /AllUsers /S

log_step "the uninstaller's log folder"
named="$(log_folder_named)"
if same_text_ignoring_case "$named" "$LOCAL_WIN\Ondari\session_logs"; then
    check uninstaller_names_the_usual_log_folder ok
else
    check uninstaller_names_the_usual_log_folder "named '$named'"
fi
printf 'log_dir = %s\r\n' "$LOCAL_WIN\온다리 기록" >"$INSTDIR/ondari_settings.txt"
named="$(log_folder_named)"
rm -f "$INSTDIR/ondari_settings.txt"
if same_text_ignoring_case "$named" "$LOCAL_WIN\온다리 기록"; then
    check uninstaller_names_the_chosen_log_folder ok
else
    check uninstaller_names_the_chosen_log_folder "named '$named'"
fi

log_step "the installed game: one answer, then its report"
find "$INSTDIR" | sort >"$WORK/installed_before"
: >"$WORK/play_results"
bash "$HERE/desktop_program_test.sh" --inside installed "$INSTDIR/ondari.exe" "$WORK/play_results" "$LOG_DIR" \
    >/dev/null
if grep -q '^PASS ' "$WORK/play_results" && ! grep -q '^FAIL ' "$WORK/play_results"; then
    check installed_game_plays_and_logs ok
else
    check installed_game_plays_and_logs "$(grep -E '^(FAIL|  )' "$WORK/play_results" | tr '\n' ' ')"
fi
# "온다리 기록 보기" finds the installed game's log and writes its report beside it.
(cd "$WORK" && wine "$INSTDIR/ondari-report.exe" --no-open) >"$WORK/report_output.txt" 2>&1
summary=$(sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' \
          "$LOG_DIR/ondari_report.html" 2>/dev/null)
case "$summary" in
    *'"sessions":{"total":1,'*) check report_reads_the_installed_log ok ;;
    *) check report_reads_the_installed_log "$(tr -d '\r' <"$WORK/report_output.txt"); summary: ${summary:-none}" ;;
esac
find "$INSTDIR" | sort >"$WORK/installed_after"
changes="$(diff "$WORK/installed_before" "$WORK/installed_after" | grep '^[<>]' | tr '\n' ' ')"
check nothing_new_in_program_folder "${changes:-ok}"
cp "$LOG_DIR/$LOG_NAME" "$WORK/log_after_play" 2>/dev/null

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/key.pem" -out "$WORK/cert.pem" -days 2 \
    -subj "/CN=Ondari test signing" -addext "extendedKeyUsage=codeSigning" >/dev/null 2>&1
password="test $RANDOM password"
openssl pkcs12 -export -inkey "$WORK/key.pem" -in "$WORK/cert.pem" -out "$WORK/cert.p12" \
    -passout fd:3 3<<<"$password" >/dev/null 2>&1

# The build's own installer, after the unsigned build above: the certificate
# given now is followed, though nothing else changed.
if [ -z "${ONDARI_SIGN_CERT:-}" ] && [ -f "$(dirname "$SETUP")/build.ninja" ]; then
    log_step "the build's installer signed after an unsigned build"
    ONDARI_SIGN_CERT="$WORK/cert.p12" ONDARI_SIGN_PASSWORD="$password" \
        cmake --build "$(dirname "$SETUP")" --target ondari_setup >"$WORK/rebuild.txt" 2>&1
    if osslsigncode verify -CAfile "$WORK/cert.pem" -in "$SETUP" >"$WORK/verify.txt" 2>&1; then
        check build_signs_after_an_unsigned_build ok
    else
        check build_signs_after_an_unsigned_build "$(grep -v '^$' "$WORK/verify.txt" | tail -n 1)"
    fi
    cmake --build "$(dirname "$SETUP")" --target ondari_setup >>"$WORK/rebuild.txt" 2>&1
    if osslsigncode verify -in "$SETUP" >/dev/null 2>&1; then
        check build_unsigned_again_without_certificate "still signed"
    else
        check build_unsigned_again_without_certificate ok
    fi
fi

log_step "a newer version, signed, over the game left open"
IFS=. read -r major minor patch <<<"$version"
next="$major.$minor.$((patch + 1))"
newer="$WORK/ondari-setup-$next.exe"
ONDARI_SIGN_CERT="$WORK/cert.p12" ONDARI_SIGN_PASSWORD="$password" \
    bash "$ROOT/tools/windows/make_setup.sh" "$ZIP" "$next" "$ICON" "$WELCOME" "$newer" 2>"$WORK/make_setup.txt"
if [ ! -f "$newer" ]; then
    check newer_installer_built "$(tail -n 5 "$WORK/make_setup.txt")"
else
    game_running=""
    start_game_with_a_session && game_running=yes
    wine "$newer" /S
    status=$?
    check update_exit_status "$([ $status -eq 0 ] && echo ok || echo "exit $status")"
    if [ -z "$game_running" ]; then
        check update_closes_the_game "the game did not open its window and start a game"
        kill -KILL "$GAME_PID" 2>/dev/null
    else
        check update_closes_the_game "$(game_closed_with_one_stopped_row)"
    fi
    cp "$LOG_DIR/$LOG_NAME" "$WORK/log_after_update" 2>/dev/null
    entries="$(apps_entries HKCU)$(apps_entries HKLM)"
    if [ "$(count_entries "$entries")" -ne 1 ]; then
        check update_keeps_one_apps_entry "found $(count_entries "$entries"): $entries"
    else
        check update_keeps_one_apps_entry "$(missing_reg_lines "$entries" "\"DisplayVersion\"=\"$next\"" \
            "\"InstallLocation\"=\"$(reg_text "$INSTDIR_WIN")\"" | grep . || echo ok)"
    fi
    unsigned=""
    for file in "$newer" "$INSTDIR/ondari.exe" "$INSTDIR/ondari-report.exe" "$INSTDIR/ondari-centre.exe" \
        "$INSTDIR/uninstall.exe"; do
        osslsigncode verify -CAfile "$WORK/cert.pem" -in "$file" >"$WORK/verify.txt" 2>&1 ||
            unsigned+=" $(basename "$file"): $(grep -v '^$' "$WORK/verify.txt" | tail -n 1);"
    done
    check signed_with_the_given_certificate "${unsigned:-ok}"
    if grep -qF -- "$password" "$WORK/make_setup.txt" "$WORK/rebuild.txt" 2>/dev/null; then
        check password_never_printed "the build printed the password"
    else
        check password_never_printed ok
    fi

    log_step "an older version over the newer one"
    check_refused older_over_newer_stops 4 "$next" /S
    wine "$SETUP" /S /Downgrade
    status=$?
    entries="$(apps_entries HKCU)"
    if [ $status -ne 0 ] || ! grep -qxF "\"DisplayVersion\"=\"$version\"" <<<"$entries"; then
        check downgrade_when_asked "exit $status; $entries"
    else
        check downgrade_when_asked ok
    fi
    cp "$LOG_DIR/$LOG_NAME" "$WORK/log_after_update" 2>/dev/null
fi

log_step "silent uninstall"
check_silent_uninstall uninstall_removes_program_and_shortcuts "$INSTDIR_WIN" "$MENU" "$DESKTOP" HKCU
if cmp -s "$LOG_DIR/$LOG_NAME" "$WORK/log_after_update"; then
    check uninstall_keeps_the_log ok
else
    check uninstall_keeps_the_log "the log changed or went away"
fi

log_step "for all users"
PROGRAM_FILES_WIN="$(win_var ProgramFiles)\\Ondari"
SHARED_MENU="$(unix_path "$(win_var ProgramData)")/Microsoft/Windows/Start Menu/Programs"
SHARED_DESKTOP="$(unix_path "$(win_var PUBLIC)")/Desktop"
check_silent_install all_users_install "$PROGRAM_FILES_WIN" "$SHARED_MENU" "$SHARED_DESKTOP" /AllUsers /S
check_refused this_users_over_all_users_stops 3 "$version" /S
problems=""
entries="$(apps_entries HKLM)"
[ "$(count_entries "$entries")" -eq 1 ] && [ "$(count_entries "$(apps_entries HKCU)")" -eq 0 ] ||
    problems+=" expected one entry for all users and none for this user;"
check all_users_apps_entry "${problems:-ok}"
check_silent_uninstall all_users_uninstall "$PROGRAM_FILES_WIN" "$SHARED_MENU" "$SHARED_DESKTOP" HKLM

timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null
report_checks
