#!/usr/bin/env bash
# Packs the Windows installer from the Windows zip with makensis
# (packaging/windows/ondari.nsi). The build calls it (cmake/windows.cmake);
# tools/windows/package.sh is the command for people.
#
#   tools/windows/make_setup.sh ZIP VERSION ICON WELCOME OUTPUT
#
#   ZIP      ondari-windows.zip: the programs and files the installer carries
#   VERSION  the version the installer gives itself and the Apps entry, 1.2.3
#   ICON     the game's icon, ondari.ico
#   WELCOME  the picture of the welcome page, a 164 x 314 BMP
#   OUTPUT   the installer to write, ondari-setup-<version>.exe
#
# With ONDARI_SIGN_CERT and ONDARI_SIGN_PASSWORD set (tools/windows/sign.sh),
# the programs, the uninstaller and the installer are signed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

if [ $# -ne 5 ]; then
    echo "usage: $0 ZIP VERSION ICON WELCOME OUTPUT" >&2
    exit 2
fi
zip="$(realpath "$1")"
version="$2"
icon="$(realpath "$3")"
welcome="$(realpath "$4")"
output="$(realpath -m "$5")"
here="$ONDARI_ROOT/tools/windows"
script="$ONDARI_ROOT/packaging/windows/ondari.nsi"

if ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "make_setup.sh: the version must be three numbers, 1.2.3 (got '$version')" >&2
    exit 2
fi

require_command makensis nsis

stage="$(mktemp -d "${TMPDIR:-/tmp}/ondari_setup.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
(cd "$stage" && cmake -E tar xf "$zip")
for entry in ondari.exe ondari-report.exe ondari-centre.exe RESEARCH_BASIS.md FONT_LICENSE.txt THIRD_PARTY_NOTICES.txt \
    assets; do
    [ -e "$stage/$entry" ] || {
        echo "make_setup.sh: $zip holds no $entry" >&2
        exit 1
    }
done

"$here/sign.sh" "$stage/ondari.exe" "$stage/ondari-report.exe" "$stage/ondari-centre.exe"
sign=()
if [ -n "${ONDARI_SIGN_CERT:-}" ]; then
    # makensis runs the uninstaller's signing from its own folder.
    ONDARI_SIGN_CERT="$(realpath "$ONDARI_SIGN_CERT")"
    export ONDARI_SIGN_CERT
    sign=("-DSIGN=$here/sign.sh")
fi

rm -f "$output"
mkdir -p "$(dirname "$output")"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" -DWELCOME="$welcome" \
    -DOUTFILE="$output" "${sign[@]}" "$script" >&2
"$here/sign.sh" "$output"
