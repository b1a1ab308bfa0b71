#!/usr/bin/env bash
# Builds tools/web/smoke/smoke.cpp against the cached WebAssembly libraries
# (tools/web/build_deps.sh builds them when missing) and runs it in headless
# Chromium until it prints "SMOKE OK".
#
# Usage: tools/web/smoke/run_smoke.sh
# Env:   ONDARI_SMOKE_OUT   output folder (default /tmp/ondari-smoke)
#        ONDARI_NODE_CACHE  where playwright-core is kept (default /var/cache/ondari-node)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
OUT=${ONDARI_SMOKE_OUT:-/tmp/ondari-smoke}
NODE_CACHE=${ONDARI_NODE_CACHE:-/var/cache/ondari-node}
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

say() { echo "[smoke] $*" >&2; }

PREFIX=$("$HERE/../build_deps.sh" | tail -n 1)
[[ -f $PREFIX/.complete ]] || { say "dependency build did not finish ($PREFIX)"; exit 1; }
say "libraries: $PREFIX"

missing=()
for p in chromium imagemagick fonts-dejavu-core nodejs npm; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# nodesource's nodejs ships npm itself
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
    missing=("${missing[@]/npm/}")
fi
if [[ -n ${missing[*]// /} ]]; then
    say "installing ${missing[*]}"
    apt-get update -qq >&2
    # shellcheck disable=SC2068 # empty entries must vanish
    apt-get install -y -qq --no-install-recommends ${missing[@]} >&2
fi

if [[ ! -f $NODE_CACHE/node_modules/playwright-core/package.json ]]; then
    say "installing playwright-core into $NODE_CACHE"
    mkdir -p "$NODE_CACHE"
    (cd "$NODE_CACHE" && npm install --no-audit --no-fund --silent playwright-core) >&2
fi

rm -rf "$OUT"
mkdir -p "$OUT/assets"
cp "$FONT" "$OUT/assets/DejaVuSans.ttf"
# /usr/local/bin/convert can be a stand-in on these machines: use ImageMagick's.
/usr/bin/convert -size 16x16 xc:'#ff0000' "PNG32:$OUT/assets/red16.png"

CXXFLAGS=(-std=c++20 -O2 -Wall -Wextra -I"$PREFIX/include" -I"$PREFIX/include/SDL2")
LDFLAGS=(-O2 -L"$PREFIX/lib" -lSDL2_image -lpng16 -lSDL2_ttf -lfreetype -lz -lSDL2
         -sALLOW_MEMORY_GROWTH=1)
say "compiling"
em++ "${CXXFLAGS[@]}" -c "$HERE/smoke.cpp" -o "$OUT/smoke.o"
say "linking"
# Only .js: emitting .html fails with Debian's packaging.
em++ "$OUT/smoke.o" "${LDFLAGS[@]}" --preload-file "$OUT/assets@/assets" -o "$OUT/smoke.js"
rm -f "$OUT/smoke.o"
cp "$HERE/index.html" "$OUT/index.html"

for f in smoke.wasm smoke.js smoke.data; do
    say "$(printf '%-11s %9d bytes' "$f" "$(stat -c %s "$OUT/$f")")"
done

PLAYWRIGHT_CORE="$NODE_CACHE/node_modules/playwright-core" \
    node "$HERE/browser_check.cjs" "$OUT" index.html "SMOKE OK" "$OUT/screenshot.png"
say "screenshot: $OUT/screenshot.png"
