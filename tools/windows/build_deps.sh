#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links statically (zlib, libpng, SDL2) from
# Debian's own source packages, with mingw-w64, into PREFIX. The sources come from the archive
# the system already uses: the deb-src entries are derived from its apt configuration (every
# entry of Debian's archive keyring, as a source entry) into a private apt state in WORK, so
# that the system's configuration is left as it is. A library already built is not built again.
#   tools/windows/build_deps.sh WORK PREFIX TOOLCHAIN_FILE
set -euo pipefail
work=$(realpath -m "$1")
prefix=$(realpath -m "$2")
toolchain=$(realpath "$3")
host=x86_64-w64-mingw32
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
mkdir -p "$work" "$prefix"

# The source entries: each deb822 stanza of type "deb" signed by Debian's archive keyring, and
# each one-line "deb" entry of the release's suites signed by it or by the default keyring, as
# "deb-src". Nothing else is asked: other archives have no business here.
derive_sources() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && /Signed-By:[^\n]*debian-archive-keyring/ \
                 && !/(^|\n)Enabled: *no/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done >"$work/apt/sources.list.d/debian-src.sources"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        awk -v suite="$codename" '$1 == "deb" && (!/signed-by=/ || /debian-archive-keyring/) {
                 for (i = 2; i <= NF; ++i) if ($i !~ /^\[/ && $i !~ /=/ && $i !~ /\]$/) break
                 if ($(i + 1) ~ "^" suite) { $1 = "deb-src"; print } }' "$f"
    done >"$work/apt/sources.list"
}

apt_private() {
    apt-get -q -o Dir::Etc::SourceList="$work/apt/sources.list" \
        -o Dir::Etc::SourceParts="$work/apt/sources.list.d" \
        -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

fetch_sources() {
    [ -e "$work/apt/fetched" ] && return 0
    mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
    derive_sources
    apt_private update >&2
    # The newest version first; where its files cannot be had (a mirror without the security
    # suite's sources), the release's own.
    local codename name
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for name in zlib libpng1.6 libsdl2; do
        (cd "$work" && { apt_private source --only-source "$name" >&2 ||
            apt_private source --only-source "$name/$codename" >&2; })
    done
    touch "$work/apt/fetched"
}

source_dir() { find "$work" -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1; }

cmake_build() {
    local name=$1
    shift
    cmake -S "$(source_dir "$name")" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DZUBRO_WINDOWS_LIBS="$prefix" "$@" >&2
    cmake --build "$work/build-$name" -j "$jobs" >&2
    cmake --install "$work/build-$name" >&2
}

# zlib's own files for Windows are not in Debian's source: the library is its C files, built as
# its makefile for mingw does.
build_zlib() {
    [ -e "$prefix/lib/libz.a" ] && return 0
    local src objects=() file
    src=$(source_dir zlib)
    mkdir -p "$work/build-zlib"
    for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        "$host-gcc" -O2 -c "$src/$file.c" -o "$work/build-zlib/$file.o"
        objects+=("$work/build-zlib/$file.o")
    done
    "$host-ar" rcs "$work/build-zlib/libz.a" "${objects[@]}"
    install -D -m 644 "$work/build-zlib/libz.a" "$prefix/lib/libz.a"
    install -D -m 644 -t "$prefix/include" "$src/zlib.h" "$src/zconf.h"
}

build_libpng() {
    [ -e "$prefix/lib/libpng.a" ] && return 0
    cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix"
}

build_sdl2() {
    [ -e "$prefix/lib/libSDL2.a" ] && return 0
    cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

fetch_sources
build_zlib
build_libpng
build_sdl2
