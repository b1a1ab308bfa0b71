# Shared by the project's scripts: where things are and what to install.
# shellcheck shell=bash

ONDARI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export ONDARI_ROOT

log() { printf '== %s\n' "$*" >&2; }

# Installs the Debian packages of the list that are missing; quick when none is.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    log "installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    # Another install may hold dpkg's lock for a while: wait for it.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends "${missing[@]}"
}

# Stops the script with a message naming the Debian package when a command is missing.
require_command() {
    command -v "$1" >/dev/null && return 0
    echo "$(basename "$0"): $1 is missing (apt-get install $2)" >&2
    exit 1
}

# What the desktop game needs to build and run.
# (libspeechd-dev: speech-dispatcher's client header for reading aloud; the
# library itself is loaded at run time, when it is there.)
GAME_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev
               fontconfig fonts-nanum fonts-noto-cjk fonts-dejavu-core libspeechd-dev)
# What the Debian package needs on top of that (dpkg-shlibdeps finds its dependencies).
PACKAGE_PACKAGES=(dpkg-dev file gzip)
# What the tests need on top of that; the staff report's benchmark also times
# itself with time(1) beside Debian's pandas, and its printed page is turned
# into pictures with pdftoppm (poppler-utils); the read-aloud test starts a
# speech-dispatcher of its own with espeak-ng's Korean voice.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
               clang libclang-rt-14-dev lintian desktop-file-utils util-linux
               python3 librsvg2-bin pngquant time python3-pandas poppler-utils
               speech-dispatcher speech-dispatcher-espeak-ng espeak-ng)
# What the Windows build needs on top of the game's: the cross compiler, the
# icon's tools, NSIS and osslsigncode for the installer, and Wine (with
# openssl for a test certificate) to run its tests, the program and the installer.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
                  googletest dpkg-dev icoutils imagemagick nsis osslsigncode openssl python3)
