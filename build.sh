#!/usr/bin/env bash
# One entry point for a fresh machine: installs the Debian packages the build needs when they are
# missing, builds, and then plays the game or runs every test.
#   ./build.sh play [zubro options]   install, build the Release program, start it
#   ./build.sh test                   install, build the sanitizer build, run every test, then
#                                     each fuzz target for 30 seconds (fails on a finding)
#   ./build.sh deps                   only install what is missing
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev clang llvm
          libclang-rt-14-dev clang-format pgn-extract desktop-file-utils man-db)

install_deps() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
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
    local log
    log=$(cmake --preset "$1" 2>&1) || { printf '%s\n' "$log" >&2; return 1; }
    if grep -q 'cache to be deleted' <<<"$log"; then
        cmake --preset "$1" >/dev/null
    fi
    cmake --build --preset "$1"
}

case "${1:-}" in
    play)
        shift
        install_deps
        build release >&2
        exec ./build/release/zubro "$@"
        ;;
    test)
        install_deps
        build test
        ctest --preset test
        fuzz/run.sh 30
        ;;
    deps)
        install_deps
        ;;
    *)
        echo "usage: $0 play [options] | test | deps" >&2
        exit 2
        ;;
esac
