#!/usr/bin/env bash
# One entry point for a fresh machine: installs the Debian packages the build needs when they are
# missing, builds, and then plays the game or runs every test.
#   ./build.sh play [zubro options]   install, build the Release program, start it
#   ./build.sh deb                    install, build the Release program and its Debian package
#                                     (build/deb/zubro_VERSION_ARCH.deb)
#   ./build.sh windows                install, cross-build the static Windows program
#                                     build/windows/zubro.exe (SDL2, libpng and zlib from
#                                     Debian's source packages, built once into
#                                     build/windows-libs; its icon drawn by the Release build)
#   ./build.sh web [PORT]             install, build the site in build/web, serve it on
#                                     127.0.0.1 (port 8000 unless given) and print its address
#   ./build.sh test                   install, build the sanitizer build and the site, build the
#                                     whole tree once more with g++'s link-time optimiser (fails
#                                     on a One Definition Rule violation), run every test (the
#                                     Debian package's and the Windows program's under wine among
#                                     them), then each fuzz target for 30 seconds (fails on a
#                                     finding)
#   ./build.sh release                install, build the package, the Windows program and the site,
#                                     and put the release together in dist/ (the .deb, the
#                                     Windows zip, the offline page, the site as a tarball,
#                                     NEWS.md, SHA256SUMS), every file dated by the last commit
#   ./build.sh deps                   only install what is missing
set -euo pipefail
# A step that fails inside $(...) fails the command too (bash does not carry -e there by itself).
shopt -s inherit_errexit
cd "$(dirname "$0")"

# dpkg-dev gives the Release build Debian's hardening flags (dpkg-buildflags).
PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev clang llvm dpkg-dev
          libclang-rt-14-dev clang-format pgn-extract desktop-file-utils man-db)
# The site: Emscripten (with acorn for its JavaScript optimiser), node and npm for the page's
# packages, python3 for the static server; the tests also drive Chromium, Firefox ESR and
# WebKitGTK (its WebDriver and MiniBrowser).
WEB_PACKAGES=(cmake ninja-build emscripten node-acorn python3)
# The window's tests: Xvfb, xdotool, openbox, and setxkbmap (x11-xkb-utils) for other keyboard
# layouts.
TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb xdotool openbox x11-xkb-utils)
# The Debian package: dpkg-dev (above) for CPack's dependency list (dpkg-shlibdeps); the test
# checks it with lintian, devscripts' hardening-check and appstream's validator.
DEB_PACKAGES=(lintian devscripts appstream)
# The Windows program: mingw-w64's compilers with POSIX threads, dpkg-dev to unpack the source
# packages; the test runs it under wine, its window in Xvfb driven by xdotool.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev)
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xdotool)
# The release: zip for the Windows program's archive, git for the last commit's date.
RELEASE_PACKAGES=(zip git)

# Installs the packages given that are missing. node and npm count as there when the commands
# are, wherever they came from (a node of another origin may bring its own npm).
install_deps() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [[ " $* " == *" emscripten "* ]]; then
        command -v node >/dev/null 2>&1 || missing+=(nodejs)
        command -v npm >/dev/null 2>&1 || missing+=(npm)
    fi
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Missing packages: ${missing[*]}" >&2
            echo "Install them as root with:  apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
}

# A build folder configured with another compiler (an older checkout's) has its cache wiped by
# CMake, and that run forgets the preset's settings (build type, options): configure once more.
build() {
    local preset=$1 log
    shift
    log=$(cmake --preset "$preset" "$@" 2>&1) || { printf '%s\n' "$log" >&2; return 1; }
    if grep -q 'cache to be deleted' <<<"$log"; then
        cmake --preset "$preset" "$@" >/dev/null
    fi
    cmake --build --preset "$preset"
}

# Builds the Debian package from the "deb" preset and prints its path.
build_deb() {
    build deb >&2
    cpack --preset deb >&2
    ls -t build/deb/zubro_*.deb | head -n 1
}

# Cross-builds the libraries (once) and the Windows program, and prints its path.
build_windows() {
    tools/windows/build_deps.sh build/windows-libs build/windows-libs/prefix cmake/mingw-w64.cmake
    # The program's icon, drawn by a native build (the folder given, built): the build's own
    # tool runs where the build runs.
    build windows -DZUBRO_WINDOWS_ICON="$PWD/$1/zubro.ico" >&2
    echo build/windows/zubro.exe
}

case "${1:-}" in
    play)
        shift
        install_deps "${PACKAGES[@]}"
        build release >&2
        exec ./build/release/zubro "$@"
        ;;
    deb)
        install_deps "${PACKAGES[@]}" "${DEB_PACKAGES[@]}"
        deb=$(build_deb)
        echo "The package: $deb" >&2
        ;;
    windows)
        install_deps "${PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
        build release >&2
        exe=$(build_windows build/release)
        echo "The Windows program: $exe" >&2
        ;;
    web)
        port=${2:-8000}
        install_deps "${WEB_PACKAGES[@]}"
        build web >&2
        echo "ZUBRO in the browser: open http://127.0.0.1:$port/ (Ctrl-C stops the server)" >&2
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
        ;;
    test)
        install_deps "${PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DEB_PACKAGES[@]}" \
            "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
        build web
        deb=$(build_deb)
        exe=$(build_windows build/deb)
        build test -DZUBRO_WEB_BUILD="$PWD/build/wasm" -DZUBRO_DEB_PACKAGE="$PWD/$deb" \
            -DZUBRO_WINDOWS_PROGRAM="$PWD/$exe"
        build odr
        ctest --preset test
        fuzz/run.sh 30
        ;;
    release)
        install_deps "${PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${DEB_PACKAGES[@]}" \
            "${WINDOWS_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
        # The package's file times are the last commit's, so that the same sources give the
        # same package: made twice, it must be the same bytes.
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
        export SOURCE_DATE_EPOCH
        build web >&2
        deb=$(build_deb)
        cp "$deb" build/deb/first.deb
        cmp build/deb/first.deb "$(build_deb)" || { echo "the package differs when made again" >&2; exit 1; }
        rm build/deb/first.deb
        exe=$(build_windows build/deb)
        tools/release/make_dist.sh dist "$deb" "$exe" build/web build/windows-libs
        ;;
    deps)
        install_deps "${PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DEB_PACKAGES[@]}" \
            "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
        ;;
    *)
        echo "usage: $0 play [options] | deb | windows | web [port] | test | release | deps" >&2
        exit 2
        ;;
esac
