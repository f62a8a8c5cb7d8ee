#!/usr/bin/env bash
# Puts a release together from what the builds made: the Debian package, the Windows program as
# a zip with its README, licence and the notices of everything linked into it, the offline page,
# the site as a tarball, NEWS.md and SHA256SUMS. Every file's time is SOURCE_DATE_EPOCH (the
# last commit's, unless set), so that the same builds give the same files.
#   make_dist.sh DIST DEB ZUBRO_EXE SITE_DIR WINDOWS_LIBS
#     DIST          the folder to write (emptied first)
#     DEB           the .deb (build/deb/zubro_VERSION_amd64.deb)
#     ZUBRO_EXE     the Windows program (build/windows/zubro.exe)
#     SITE_DIR      the site (build/web)
#     WINDOWS_LIBS  the folder of the libraries' sources the Windows program was built from
#                   (build/windows-libs), whose licence files go into the zip
set -euo pipefail
shopt -s inherit_errexit
[ $# -eq 5 ] || { echo "usage: $0 DIST DEB ZUBRO_EXE SITE_DIR WINDOWS_LIBS" >&2; exit 2; }
dist=$1 deb=$2 exe=$3 site=$4 libs=$5
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "make_dist: $*" >&2; exit 1; }

# The version is the project's, from its one place: CMakeLists.txt.
version=$(sed -n 's/^project(zubro VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
grep -q "^## $version\$" "$root/NEWS.md" || fail "NEWS.md has no section for $version"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
for input in "$deb" "$exe" "$site/index.html" "$site/zubro-offline.html"; do
    [ -e "$input" ] || fail "missing: $input"
done

rm -rf "$dist"
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stamp() { find "$@" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }

cp "$deb" "$dist/zubro_${version}_amd64.deb"
cp "$site/zubro-offline.html" "$dist/zubro-${version}-offline.html"
# NEWS.md for this version: its own section, from its heading to the next one.
awk -v heading="## $version" '$0 == heading {on = 1; print; next} on && /^## / {exit} on' \
    "$root/NEWS.md" >"$dist/NEWS.md"

# The site, as it is to be copied to a host: one folder, its files in name order, no owners.
cp -r "$site" "$work/zubro-$version-site"
stamp "$work/zubro-$version-site"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    -C "$work" -cf - "zubro-$version-site" | gzip -9n >"$dist/zubro-${version}-site.tar.gz"

# The Windows zip: the program, its README and licence, and the notices of what is linked in,
# each licence as the library's own sources give it. Text files get Windows' line ends.
win=$work/zubro-$version-windows
mkdir -p "$win/licences"
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
cp "$exe" "$win/zubro.exe"
crlf "$root/share/windows/README.txt" "$win/README.txt"
crlf "$root/LICENSE" "$win/LICENSE.txt"
crlf "$root/share/windows/copyright" "$win/copyright.txt"
crlf "$root/LICENSE" "$win/licences/ZUBRO.txt"
one() { # the only file a pattern names
    local found=("$@")
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not one file: $*"
    echo "${found[0]}"
}
crlf "$(one "$libs"/libsdl2-*/LICENSE.txt)" "$win/licences/SDL2.txt"
crlf "$(one "$libs"/libpng1.6-*/LICENSE)" "$win/licences/libpng.txt"
crlf "$(one "$libs"/zlib-*/LICENSE)" "$win/licences/zlib.txt"
crlf /usr/share/doc/mingw-w64-common/copyright "$win/licences/mingw-w64.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$win/licences/gcc.txt"
crlf /usr/share/common-licenses/GPL-3 "$win/licences/GPL-3.txt"
stamp "$win"
(cd "$work" && find "zubro-$version-windows" | LC_ALL=C sort |
    TZ=UTC zip -q -X -9 -D -@ "$dist/zubro-${version}-windows.zip")

(cd "$dist" && sha256sum -- * >SHA256SUMS)
stamp "$dist"
echo "$dist: $(cd "$dist" && ls | tr '\n' ' ')"
