#!/usr/bin/env bash
# Builds the browser game and prints its figures in headless Chromium, each
# against its target: sizes, start-up (also with the CPU throttled 4x), the
# menu's first paint, a second visit from the offline copy with the server
# stopped, CPU at rest against a blank page, and the answer message's length
# at 60 and 144 Hz. Exits non-zero when a target is missed.
#
# Usage: tools/web/bench.sh [RUNS [PART...]]   (default 5 runs; parts: startup, rest, message;
#                                               compare on request, see tools/web/bench.js)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

OUT=$("$ONDARI_ROOT/tools/web/build.sh" | tail -n 1)
exec node "$ONDARI_ROOT/tools/web/bench.js" "$OUT" "${1:-5}" "${@:2}"
