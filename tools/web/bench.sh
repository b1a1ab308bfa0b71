#!/usr/bin/env bash
# Builds the browser game and prints its size and the time to its first state
# payload in headless Chromium.
#
# Usage: tools/web/bench.sh [RUNS]      (default 5)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

OUT=$("$ONDARI_ROOT/tools/web/build.sh" | tail -n 1)
exec node "$ONDARI_ROOT/tools/web/bench.js" "$OUT" "${1:-5}"
