#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

ensure_packages "${GAME_PACKAGES[@]}"
cmake -S "$ONDARI_ROOT" -B "$ONDARI_ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ONDARI_ROOT/build" --target ondari
exec "$ONDARI_ROOT/build/ondari"
