#!/usr/bin/env bash
# Writes what the next signing would sign with into STAMP, and touches STAMP
# only when that changed: the build runs this every time, and the installer,
# which depends on STAMP, is made again (signed, or unsigned) whenever
# ONDARI_SIGN_CERT names another certificate, or none, than last time.
#
#   tools/windows/sign_state.sh STAMP
set -euo pipefail

stamp="$1"
if [ -n "${ONDARI_SIGN_CERT:-}" ] && [ -r "$ONDARI_SIGN_CERT" ]; then
    state="signed with $(sha256sum <"$ONDARI_SIGN_CERT" | cut -d' ' -f1)"
elif [ -n "${ONDARI_SIGN_CERT:-}" ]; then
    state="unreadable certificate $ONDARI_SIGN_CERT"  # sign.sh then stops the build
else
    state="unsigned"
fi
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$state" ]; then
    mkdir -p "$(dirname "$stamp")"
    printf '%s' "$state" >"$stamp.new"
    mv -f "$stamp.new" "$stamp"
fi
