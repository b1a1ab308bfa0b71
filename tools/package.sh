#!/usr/bin/env bash
# Builds the Debian package ondari_<version>_amd64.deb: installs what is
# missing, builds the program with Debian's build flags and packs it with
# CPack. The last line of standard output is the package's path.
#
# Usage: tools/package.sh [BUILD_DIR]     (default: build-package/ in the repository)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

BUILD_DIR=${1:-$ONDARI_ROOT/build-package}
exec 3>&1 1>&2

ensure_packages "${GAME_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# Debian's hardening flags, all of them, as a Debian package build has them;
# given on every configure, so an existing build tree takes them too.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"

log "package build in $BUILD_DIR"
# A game's command goes in /usr/games, which Debian's PATH holds.
cmake -S "$ONDARI_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_INSTALL_BINDIR=games -DONDARI_DEBIAN_PACKAGE=ON -DONDARI_TESTS=OFF -DONDARI_BENCHMARKS=OFF \
      -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
      -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$BUILD_DIR" --target ondari ondari-report ondari-centre ondari_package_docs
rm -f "$BUILD_DIR"/ondari_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/ondari_*_amd64.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || { log "cpack made no package in $BUILD_DIR"; exit 1; }
echo "$deb" >&3
