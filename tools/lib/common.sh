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
# library itself is loaded at run time, when it is there. libxlsxwriter-dev:
# the report program's workbook, --xlsx. libcpp-httplib-dev, libsodium-dev,
# libssl-dev: the centre's service, ondari-centre.)
GAME_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev
               fontconfig fonts-nanum fonts-noto-cjk fonts-dejavu-core libspeechd-dev libxlsxwriter-dev
               libcpp-httplib-dev libsodium-dev libssl-dev)
# What the Debian package needs on top of that (dpkg-shlibdeps finds its dependencies).
PACKAGE_PACKAGES=(dpkg-dev file gzip)
# What the tests need on top of that; the read-aloud test starts a
# speech-dispatcher of its own with espeak-ng's Korean voice, and a
# spreadsheet (LibreOffice without its windows) opens the logs and the
# report's workbook.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
               clang libclang-rt-14-dev lintian desktop-file-utils util-linux
               python3 librsvg2-bin strace zenity curl
               speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libreoffice-calc-nogui)
# Run by hand, not by the test command: the staff report's benchmark times
# itself with time(1) beside Debian's pandas, and its printed page is turned
# into pictures with pdftoppm (poppler-utils).
REPORT_TOOL_PACKAGES=(time python3-pandas poppler-utils chromium)
# What the Windows build needs on top of the game's: the cross compiler, the
# icon's tools, NSIS and osslsigncode for the installer, and Wine (with
# openssl for a test certificate) to run its tests, the program and the installer.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
                  googletest dpkg-dev icoutils imagemagick nsis osslsigncode openssl python3
                  # the centre's libsodium and OpenSSL are built from their source packages
                  autoconf automake libtool perl
                  # their copyright files become the zip's font licence and notices
                  fonts-nanum libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfreetype6 libpng16-16 zlib1g
                  libsodium23 libssl3 libcpp-httplib0.11)
# What the browser build and its tests need: the compiler, node for the build's
# scripts and the tests, rsvg-convert for the installed app's icons, the
# browser and the fonts its page shows. (npm comes only where node lacks it.)
WEB_PACKAGES=(emscripten nodejs librsvg2-bin chromium fonts-noto-cjk fonts-nanum cmake ninja-build)

# The npm packages of the browser tests and tools (playwright-core, axe-core),
# at the versions tests/web/package.json pins, live outside the repository.
# They are installed together: an install of one alone would drop the others.
# Prints the folder that holds node_modules/.
ensure_node_packages() {
    local node_cache="${ONDARI_NODE_CACHE:-/var/cache/ondari-node}" spec name installed missing=""
    local -a node_packages
    mapfile -t node_packages < <(node -e "
        const deps = require('$ONDARI_ROOT/tests/web/package.json').dependencies;
        for (const [name, version] of Object.entries(deps)) console.log(name + '@' + version);")
    for spec in "${node_packages[@]}"; do
        name="${spec%@*}"
        installed="$(node -p "try { require('$node_cache/node_modules/$name/package.json').version } catch (e) { '' }")"
        [ "$name@$installed" = "$spec" ] || missing=yes
    done
    if [ -n "$missing" ]; then
        log "installing ${node_packages[*]} into $node_cache"
        mkdir -p "$node_cache"
        (cd "$node_cache" && npm install --no-audit --no-fund --no-save --silent "${node_packages[@]}" >&2)
    fi
    echo "$node_cache"
}
