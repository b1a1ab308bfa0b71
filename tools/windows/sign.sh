#!/usr/bin/env bash
# Signs Windows programs in place with osslsigncode (Authenticode, SHA-256),
# with the PKCS#12 certificate named by the environment:
#
#   ONDARI_SIGN_CERT       the certificate and its private key, a .p12/.pfx file
#   ONDARI_SIGN_PASSWORD   its password
#
#   tools/windows/sign.sh FILE.exe...
#
# The password reaches osslsigncode through a file only this user may read,
# never on a command line that ps would show. Without ONDARI_SIGN_CERT it
# does nothing: the build signs only when a certificate is given.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

[ -n "${ONDARI_SIGN_CERT:-}" ] || exit 0
if [ ! -r "$ONDARI_SIGN_CERT" ]; then
    echo "sign.sh: cannot read the certificate ONDARI_SIGN_CERT=$ONDARI_SIGN_CERT" >&2
    exit 1
fi
require_command osslsigncode osslsigncode

work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_sign.XXXXXX")"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
(umask 077 && printf '%s' "${ONDARI_SIGN_PASSWORD:-}" >"$work/password")

for file in "$@"; do
    rm -f "$work/signed.exe"
    osslsigncode sign -pkcs12 "$ONDARI_SIGN_CERT" -readpass "$work/password" -h sha256 \
        -n "온다리" -in "$file" -out "$work/signed.exe" >/dev/null
    # Same folder, then a rename: the file is never seen half written.
    cp "$work/signed.exe" "$file.signed"
    mv -f "$file.signed" "$file"
    echo "signed $file" >&2
done
