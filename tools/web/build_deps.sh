#!/usr/bin/env bash
# Build SDL2, SDL2_ttf (+freetype) and SDL2_image (+libpng, zlib) as static
# WebAssembly libraries with Debian's emscripten, from Debian's own source
# packages, into a cache directory outside the repository.
#
# Usage: tools/web/build_deps.sh [--print-prefix] [--rebuild] [--help]
#
#   (no option)      build if the cache entry is missing or incomplete, then
#                    print the prefix as the last line of stdout:
#                        PREFIX=$(tools/web/build_deps.sh | tail -1)
#   --print-prefix   print the prefix the current package versions map to,
#                    without installing or building anything
#   --rebuild        throw the cache entry away and build it again
#
# Environment:
#   ONDARI_WASM_CACHE   cache root (default /var/cache/ondari-wasm)
#   ONDARI_WASM_JOBS    parallel compile jobs (default: nproc)
#   ONDARI_KEEP_WORK=1  keep the temporary source/build tree for debugging
#
# Layout of one cache entry: <root>/<key>/{include,lib,versions.txt,build.log,.complete}
# <key> is derived from this script's BUILD_VERSION, the emscripten version and
# the Debian source versions of every library.  `.complete` is written last,
# so an interrupted build is detected and redone.
set -euo pipefail

# Bump when the build recipe changes in a way that changes the output.
BUILD_VERSION=1

# Everything this script writes goes to stderr; fd 3 carries the one result line.
exec 3>&1 1>&2

CACHE_ROOT=${ONDARI_WASM_CACHE:-/var/cache/ondari-wasm}
JOBS=${ONDARI_WASM_JOBS:-$(nproc 2>/dev/null || echo 2)}
# emcc's JavaScript optimizer needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

# source package -> binary package whose candidate tells the source version
SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image)
declare -A BINARY_OF=(
    [zlib]=zlib1g-dev
    [libpng1.6]=libpng-dev
    [freetype]=libfreetype-dev
    [libsdl2]=libsdl2-dev
    [libsdl2-ttf]=libsdl2-ttf-dev
    [libsdl2-image]=libsdl2-image-dev
)
TOOL_PACKAGES=(emscripten dpkg-dev cmake ninja-build make nodejs node-acorn python3 xz-utils bzip2)

mode=build
for arg in "$@"; do
    case "$arg" in
        --print-prefix) mode=print ;;
        --rebuild) mode=rebuild ;;
        -h|--help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
        *) echo "build_deps: unknown option '$arg' (try --help)"; exit 2 ;;
    esac
done

say() { echo "[build_deps] $*"; }
die() { echo "[build_deps] error: $*"; exit 1; }

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

apt_lists_present() {
    compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

# Prints "binary source-version" for the candidate of every binary package
# given.  One apt-cache call: without a pkgcache.bin each call parses every list.
candidate_source_versions() {
    apt-cache show --no-all-versions "$@" 2>/dev/null | awk '
        function flush() {
            if (pkg != "" && !seen[pkg]++) {
                # "Source: name (version)" on binNMUs and when versions differ
                if (match(src, /\(.*\)/)) ver = substr(src, RSTART + 1, RLENGTH - 2)
                if (ver != "") print pkg, ver
            }
            pkg = ""; ver = ""; src = ""
        }
        /^Package:/ { pkg = $2 }
        /^Version:/ { ver = $2 }
        /^Source:/  { src = $0 }
        /^$/        { flush() }
        END         { flush() }'
}

declare -A VERSION_OF=()
compute_key() {
    local s v bin ver manifest emver
    local -A cand=()
    while read -r bin ver; do cand[$bin]=$ver; done < <(
        candidate_source_versions emscripten "${BINARY_OF[@]}")
    if is_installed emscripten; then
        emver=$(dpkg-query -W -f='${Version}' emscripten)
    else
        emver=${cand[emscripten]:-none}
    fi
    manifest="build_version=$BUILD_VERSION"$'\n'"emscripten=$emver"
    for s in "${SOURCES[@]}"; do
        v=${cand[${BINARY_OF[$s]}]:-}
        [[ -n $v ]] || die "apt knows no candidate for ${BINARY_OF[$s]}"
        VERSION_OF[$s]=$v
        manifest+=$'\n'"$s=$v"
    done
    MANIFEST=$manifest
    KEY="v${BUILD_VERSION}-$(sha256sum <<<"$manifest" | cut -c1-16)"
    PREFIX="$CACHE_ROOT/$KEY"
}

if ! apt_lists_present; then
    say "apt lists are empty: running apt-get update"
    apt-get update -qq >/dev/null || die "apt-get update failed"
fi

compute_key

if [[ $mode == print ]]; then
    echo "$PREFIX" >&3
    exit 0
fi
if [[ $mode == build && -f $PREFIX/.complete ]]; then
    echo "$PREFIX" >&3
    exit 0
fi

mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/$KEY.lock"
if ! flock -n 9; then
    say "another build of $KEY is running; waiting for it"
    flock 9
fi
# The build we waited for may have finished it.
if [[ $mode == build && -f $PREFIX/.complete ]]; then
    echo "$PREFIX" >&3
    exit 0
fi

START=$(date +%s)
rm -rf "$PREFIX"
mkdir -p "$PREFIX"
LOG="$PREFIX/build.log"
: >"$LOG"
say "building into $PREFIX (log: $LOG)"

# run STEP-DESCRIPTION CMD...: run a command with its output in the log.
run() {
    local what=$1; shift
    {
        echo
        echo "==== $what: $*"
    } >>"$LOG"
    if ! "$@" >>"$LOG" 2>&1; then
        echo "[build_deps] FAILED: $what; last lines of $LOG:"
        tail -n 30 "$LOG"
        exit 1
    fi
}

# ---- tools ---------------------------------------------------------------
missing=()
for p in "${TOOL_PACKAGES[@]}"; do is_installed "$p" || missing+=("$p"); done
if ((${#missing[@]})); then
    say "installing ${missing[*]}"
    run "apt-get update" apt-get update
    run "install tools" apt-get install -y --no-install-recommends "${missing[@]}"
fi

enable_deb_src() {
    local f=/etc/apt/sources.list.d/debian.sources
    if [[ -f $f ]]; then
        grep -qE '^Types:' "$f" || return 1
        if grep -E '^Types:' "$f" | grep -qv 'deb-src'; then
            say "adding deb-src to $f"
            sed -i '/^Types:/{/deb-src/!s/$/ deb-src/}' "$f"
            return 0
        fi
        return 1
    fi
    f=/etc/apt/sources.list
    if [[ -f $f ]] && ! grep -qE '^deb-src ' "$f" && grep -qE '^deb ' "$f"; then
        say "adding deb-src lines to $f"
        local src_lines
        src_lines=$(sed -n 's/^deb /deb-src /p' "$f")
        printf '%s\n' "$src_lines" >>"$f"
        return 0
    fi
    return 1
}
if enable_deb_src || ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then
    run "apt-get update (sources)" apt-get update
fi
printf '%s\n' "$MANIFEST" >"$PREFIX/versions.txt"

# ---- sources -------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ondari-wasm-build.XXXXXX")
chmod 755 "$WORK"  # apt's _apt user downloads into it
cleanup() {
    if [[ ${ONDARI_KEEP_WORK:-0} == 1 ]]; then say "work tree kept in $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# Versions of a source package to try: the candidate first, then every other
# version apt knows, newest first (a security update's files can be missing
# from the mirror while the release's files are there).
versions_to_try() {
    local name=$1 first=$2 v out=() i j t
    while read -r v; do
        [[ -n $v && $v != "$first" ]] || continue
        [[ " ${out[*]} " == *" $v "* ]] || out+=("$v")
    done < <(apt-cache showsrc "$name" 2>/dev/null | awk '/^Version:/{print $2}')
    for ((i = 1; i < ${#out[@]}; i++)); do
        for ((j = i; j > 0; j--)); do
            if dpkg --compare-versions "${out[j]}" gt "${out[j-1]}"; then
                t=${out[j]}; out[j]=${out[j-1]}; out[j-1]=$t
            fi
        done
    done
    printf '%s\n' "$first" "${out[@]}"
}

# fetch_source NAME: unpacks the upstream (.orig) tarball into $WORK/src/NAME.
fetch_source() {
    local name=$1 dl="$WORK/dl/$1" v upstream orig=""
    mkdir -p "$dl"; chmod 755 "$dl"
    while read -r v; do
        upstream=${v#*:}; upstream=${upstream%-*}
        echo "==== apt-get source $name=$v" >>"$LOG"
        (cd "$dl" && apt-get source --download-only "$name=$v") >>"$LOG" 2>&1 ||
            echo "(apt-get source $name=$v failed; checking for its .orig tarball)" >>"$LOG"
        for f in "$dl/${name}_${upstream}".orig.tar.*; do
            [[ -f $f && $f != *.asc ]] || continue
            if tar -tf "$f" >/dev/null 2>&1; then orig=$f; break; fi
        done
        [[ -z $orig ]] || break
    done < <(versions_to_try "$name" "${VERSION_OF[$name]}")
    [[ -n $orig ]] || { tail -n 20 "$LOG"; die "no usable source tarball for $name"; }
    echo "==== $name: using $(basename "$orig")" >>"$LOG"
    mkdir -p "$WORK/src/$name"
    tar -xf "$orig" -C "$WORK/src/$name" --strip-components=1
}

P=$PREFIX
CMAKE_COMMON=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$P"
    -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_PREFIX_PATH="$P"
    -DCMAKE_FIND_ROOT_PATH="$P"
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)
ZLIB_ARGS=(-DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include")

cmake_build() {
    local name=$1; shift
    local src="$WORK/src/$name" bld="$WORK/build/$name"
    run "$name: configure" emcmake cmake -S "$src" -B "$bld" "${CMAKE_COMMON[@]}" "$@"
    run "$name: build" cmake --build "$bld" -j "$JOBS"
    run "$name: install" cmake --install "$bld"
}

step() { say "$1 ($(($(date +%s) - START))s)"; }

step "downloading sources"
for s in "${SOURCES[@]}"; do fetch_source "$s"; done

step "zlib"
# Its CMake script names a Windows resource file that Debian's tarball lacks.
(
    cd "$WORK/src/zlib"
    run "zlib: configure" emconfigure ./configure --static --prefix="$P"
    run "zlib: build+install" emmake make -j "$JOBS" libz.a install
)

step "libpng"
cmake_build libpng1.6 "${ZLIB_ARGS[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF

step "freetype"
# Against the prefix's zlib: its bundled copy clashes (duplicate inflate_copyright).
cmake_build freetype "${ZLIB_ARGS[@]}" \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

step "SDL2 (the long one)"
cmake_build libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_LOADSO=OFF \
    -DSDL_PTHREADS=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF \
    -DSDL_VIDEO=ON -DSDL_EVENTS=ON -DSDL_TIMERS=ON -DSDL_RENDER=ON -DSDL_OPENGLES=ON

step "SDL2_ttf"
cmake_build libsdl2-ttf "${ZLIB_ARGS[@]}" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

step "SDL2_image"
cmake_build libsdl2-image "${ZLIB_ARGS[@]}" \
    -DPNG_LIBRARY="$P/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$P/include" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

for lib in libz.a libpng16.a libfreetype.a libSDL2.a libSDL2_ttf.a libSDL2_image.a; do
    [[ -f $P/lib/$lib ]] || die "$lib is missing from $P/lib after the build"
done
for hdr in zlib.h png.h freetype2/ft2build.h SDL2/SDL.h SDL2/SDL_ttf.h SDL2/SDL_image.h; do
    [[ -f $P/include/$hdr ]] || die "$hdr is missing from $P/include after the build"
done

date -u +%FT%TZ >"$P/.complete"
step "done"
echo "$PREFIX" >&3
