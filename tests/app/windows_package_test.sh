#!/usr/bin/env bash
# Checks the Windows package: the program, its pictures and font and the
# research note at the top of the zip, and programs that load only DLLs that
# every Windows has (the compiler's runtime is linked in).
#
#   windows_package_test.sh <path to ondari-windows.zip>
set -uo pipefail

zip="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_package_test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = ok ]; then
        echo "PASS $1"
        passed=$((passed + 1))
    else
        echo "FAIL $1: $2"
        failed=$((failed + 1))
    fi
}

(cd "$work" && cmake -E tar xf "$(realpath "$zip")") || check unpack "cannot unpack $zip"

missing=""
for entry in ondari.exe RESEARCH_BASIS.md assets/fonts/malgun.ttf assets/icons/woman_happy.png; do
    [ -f "$work/$entry" ] || missing+=" $entry"
done
icons=$(find "$work/assets/icons" -name '*.png' 2>/dev/null | wc -l)
[ "$icons" -eq 18 ] || missing+=" (18 face pictures; found $icons)"
check contents "${missing:-ok}"

# DLLs a plain Windows installation has; anything else would have to ship beside the program.
readonly SYSTEM_DLLS="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll setupapi.dll
shell32.dll user32.dll version.dll winmm.dll"
foreign=""
for exe in "$work"/*.exe; do
    while read -r dll; do
        dll="${dll,,}"
        [[ " ${SYSTEM_DLLS//$'\n'/ } " == *" $dll "* ]] || foreign+=" $(basename "$exe"):$dll"
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
done
check no_foreign_dlls "${foreign:-ok}"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
