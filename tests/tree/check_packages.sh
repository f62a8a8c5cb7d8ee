#!/usr/bin/env bash
# Each word of build.sh installs what its build runs: the packages each word hands to
# install_deps, read from build.sh itself, hold the package of every program and file that
# word's presets, CMake files and scripts call (the table below). Every program a CMake file of
# the tree finds with find_program has its row, so that a new one cannot go unlisted.
# Usage: check_packages.sh SOURCE_ROOT
set -euo pipefail
root=$1
build_sh=$root/build.sh

# What is run or read, the Debian package it comes from (as dpkg -S names it; "a|b": either, the
# second depending on the first or being Debian's transitional name for it), and the words of
# build.sh whose build needs it ("essential": in every Debian system, nothing to install).
TABLE='
cmake                         cmake                       play deb windows web test release
cpack                         cmake                       deb test release
ninja                         ninja-build                 play deb windows web test release
clang++                       clang                       play deb windows test release
llvm-ar                       llvm                        play deb windows test release
dpkg-buildflags               dpkg-dev                    play deb windows test release
pkg-config                    pkgconf|pkg-config          play deb windows test release
sdl2.pc                       libsdl2-dev                 play deb windows test release
png.h                         libpng-dev                  play deb windows test release
dpkg-shlibdeps                dpkg-dev                    deb test release
gzip                          gzip                        essential
bash                          bash                        essential
x86_64-w64-mingw32-gcc-posix  gcc-mingw-w64-x86-64-posix|g++-mingw-w64-x86-64-posix windows test release
x86_64-w64-mingw32-g++-posix  g++-mingw-w64-x86-64-posix  windows test release
dpkg-source                   dpkg-dev                    windows test release
x86_64-w64-mingw32-windres    binutils-mingw-w64-x86-64   windows test release
x86_64-w64-mingw32-objdump    binutils-mingw-w64-x86-64   test
emcc                          emscripten                  web test release
acorn                         node-acorn                  web test release
node                          nodejs                      web test release
npm                           npm                         web test release
python3                       python3                     web test release
g++                           g++                         test
gtest                         libgtest-dev                test
libclang_rt.fuzzer            libclang-rt-14-dev          test
clang-format                  clang-format                test
pgn-extract                   pgn-extract                 test
desktop-file-validate         desktop-file-utils          test
man                           man-db                      test
chromium                      chromium                    test
firefox-esr                   firefox-esr                 test
WebKitWebDriver               webkit2gtk-driver           test
MiniBrowser                   libwebkit2gtk-4.1-0|webkit2gtk-driver test
Xvfb                          xvfb                        test
xdotool                       xdotool                     test
openbox                       openbox                     test
setxkbmap                     x11-xkb-utils               test
lintian                       lintian                     test
hardening-check               devscripts                  test
appstreamcli                  appstream                   test
wine                          wine                        test
wineserver                    wine                        test
winepath                      wine                        test
wine64                        wine64                      test
zip                           zip                         release test
git                           git                         release test
sha256sum                     coreutils                   essential
tar                           tar                         essential
'

fail() { echo "$*" >&2; exit 1; }

# The package lists: build.sh's own array definitions, read by bash.
eval "$(awk '/^[A-Z_]*PACKAGES=\(/,/\)/' "$build_sh")"

# The packages a word hands to install_deps: the arrays named in its branch of the case.
word_packages() {
    local branch names name
    branch=$(awk -v word="    $1)" '$0 == word {on = 1} on {print} on && /;;/ {exit}' "$build_sh")
    [ -n "$branch" ] || fail "build.sh has no word $1"
    names=$(grep -o '\${[A-Z_]*PACKAGES\[@\]}' <<<"$branch" | tr -d '${}[]@' || true)
    [ -n "$names" ] || fail "build.sh's word $1 installs nothing"
    local packages=()
    for name in $names; do
        local each="$name[@]"
        packages+=("${!each}")
    done
    printf '%s\n' "${packages[@]}"
    # install_deps adds nodejs and npm beside emscripten when their commands are missing.
    if [[ " ${packages[*]} " == *" emscripten "* ]] && grep -qF 'missing+=(nodejs)' "$build_sh" &&
        grep -qF 'missing+=(npm)' "$build_sh"; then
        printf '%s\n' nodejs npm
    fi
}

# Every program the tree's CMake files look for has a row (names given by a variable, as in a
# loop over several, are listed by hand).
programs=$(find "$root" \( -path "$root/build" -o -name .git -o -name node_modules \) -prune -o \
           \( -name CMakeLists.txt -o -name '*.cmake' \) -print | xargs sed -n 's/.*find_program([A-Za-z0-9_${}]* \([^ )$]*\).*/\1/p' | sort -u)
for program in $programs; do
    [ -n "$(awk -v p="$program" '$1 == p' <<<"$TABLE")" ] || fail "a CMake file finds $program: it has no row here"
done

# Every word of build.sh but deps (which installs all the lists) is in the table.
for word in $(sed -n 's/^    \([a-z]*\))$/\1/p' "$build_sh"); do
    [ "$word" = deps ] || awk -v w="$word" '{for (i = 3; i <= NF; ++i) if ($i == w) found = 1}
                                            END {exit !found}' <<<"$TABLE" ||
        fail "build.sh has the word $word, which no row of the table names"
done

status=0
while read -r what packages words; do
    [ -n "$what" ] || continue
    if [ "$words" = essential ]; then
        [ "$(dpkg-query -W -f='${Essential}' "$packages" 2>/dev/null)" = yes ] ||
            fail "$packages ($what) is not an essential package"
        continue
    fi
    for word in $words; do
        listed=$(word_packages "$word")
        found=""
        for package in ${packages//|/ }; do
            grep -qxF "$package" <<<"$listed" && found=$package
        done
        if [ -z "$found" ]; then
            echo "./build.sh $word does not install $packages, which gives $what"
            status=1
        fi
    done
done <<<"$TABLE"
[ "$status" -eq 0 ] || exit 1
echo "each word of build.sh installs the packages of the programs its build runs"
