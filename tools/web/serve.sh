#!/usr/bin/env bash
# Builds the browser game and serves it on http://127.0.0.1:8080/ until stopped.
#
# Usage: tools/web/serve.sh [PORT]      (default 8080)
# Env:   ONDARI_WEB_BUILD_DIR  build folder (default build-web/ in the repository)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

PORT=${1:-8080}
OUT=$("$ONDARI_ROOT/tools/web/build.sh" ${ONDARI_WEB_BUILD_DIR:+"$ONDARI_WEB_BUILD_DIR"} | tail -n 1)
log "open http://127.0.0.1:$PORT/ in a browser (Ctrl+C stops the server)"
exec node "$ONDARI_ROOT/tools/web/static_server.js" "$OUT" "$PORT"
