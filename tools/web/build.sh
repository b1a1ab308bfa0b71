#!/usr/bin/env bash
# Builds the browser game: installs what is missing, builds the WebAssembly
# libraries when they are not cached yet, configures with emcmake and builds.
# The last line of standard output is the output directory, which holds
# index.html with its modules (page.js and those it imports) and page.css,
# ondari.js, ondari.wasm, the app's manifest and icons, and the service
# worker with its file list.
#
# Usage: tools/web/build.sh [BUILD_DIR]      (default: build-web/ in the repository)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

BUILD_DIR=${1:-$ONDARI_ROOT/build-web}
# emcc's JavaScript optimizer needs Debian's acorn, which node finds only here.
export NODE_PATH=/usr/share/nodejs

# Everything but the result goes to stderr.
exec 3>&1 1>&2

# A node that already carries npm (some node packages ship it) must not get
# Debian's npm on top.
ensure_packages "${WEB_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages npm

log "WebAssembly libraries"
PREFIX=$("$ONDARI_ROOT/tools/web/build_deps.sh" | tail -n 1)
[[ -f $PREFIX/.complete ]] || { log "the library build did not finish ($PREFIX)"; exit 1; }

log "browser build in $BUILD_DIR"
emcmake cmake -S "$ONDARI_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DONDARI_WASM_PREFIX="$PREFIX" -DONDARI_WERROR="${ONDARI_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD_DIR" --target ondari ondari_offline

for f in index.html page.js page_config.js page_bridge.js page.css ondari.js ondari.wasm \
         manifest.webmanifest service_worker.js offline_files.js; do
    [[ -f $BUILD_DIR/$f ]] || { log "$f is missing from $BUILD_DIR"; exit 1; }
done
echo "$(cd "$BUILD_DIR" && pwd)" >&3
