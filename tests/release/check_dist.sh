#!/usr/bin/env bash
# The release folder as ./build.sh release puts it together, from the package, the Windows
# program and the site the test command made: the files it holds, SHA256SUMS that checks, the
# Windows zip with the program, its README and every licence, the site's files in the tarball,
# NEWS.md for the version, every time the one given, and the same bytes when made twice.
#   check_dist.sh DEB ZUBRO_EXE SITE_DIR WINDOWS_LIBS SCRATCH
set -euo pipefail
deb=$1 exe=$2 site=$3 libs=$4 scratch=$5
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
export SOURCE_DATE_EPOCH=1700000000
for run in one two; do
    "$root/tools/release/make_dist.sh" "$run" "$deb" "$exe" "$site" "$libs" >/dev/null
done
v=$(sed -n 's/^project(zubro VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

expected="NEWS.md SHA256SUMS zubro-$v-offline.html zubro-$v-site.tar.gz zubro-$v-windows.zip zubro_${v}_amd64.deb"
[ "$(cd one && LC_ALL=C ls | xargs)" = "$expected" ] || fail "the release holds $(ls one | xargs)"
(cd one && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not check"
[ "$(wc -l <one/SHA256SUMS)" -eq 5 ] || fail "SHA256SUMS: $(cat one/SHA256SUMS)"
diff -r one two || fail "the release made twice differs"
[ -z "$(find one -newermt "@$SOURCE_DATE_EPOCH" -o ! -newermt "@$((SOURCE_DATE_EPOCH - 1))")" ] ||
    fail "files not dated by SOURCE_DATE_EPOCH: $(find one -newermt "@$SOURCE_DATE_EPOCH")"
head -n 1 one/NEWS.md | grep -qx "## $v" || fail "NEWS.md: $(head -n 1 one/NEWS.md)"
cmp one/zubro_${v}_amd64.deb "$deb" || fail "the package is not the one built"
cmp one/zubro-$v-offline.html "$site/zubro-offline.html" || fail "the offline page is not the site's"

windows=$(python3 -m zipfile -l one/zubro-$v-windows.zip | awk 'NR > 1 {print $1}' | LC_ALL=C sort | xargs)
want="zubro-$v-windows/LICENSE.txt zubro-$v-windows/README.txt zubro-$v-windows/copyright.txt"
for licence in GPL-3 SDL2 ZUBRO gcc libpng mingw-w64 zlib; do
    want="$want zubro-$v-windows/licences/$licence.txt"
done
want="$want zubro-$v-windows/zubro.exe"
[ "$windows" = "$want" ] || fail "the Windows zip holds $windows"
mkdir unzipped
python3 -m zipfile -e one/zubro-$v-windows.zip unzipped
cmp "unzipped/zubro-$v-windows/zubro.exe" "$exe" || fail "the zip's program is not the one built"
grep -q "^License: Expat" "unzipped/zubro-$v-windows/copyright.txt" || fail "no licence in copyright.txt"
grep -q "SDL2, libpng" "unzipped/zubro-$v-windows/README.txt" || fail "the README names no notices"
grep -q "winpthreads" "unzipped/zubro-$v-windows/licences/mingw-w64.txt" || fail "no winpthreads notice"
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "unzipped/zubro-$v-windows/licences/gcc.txt" ||
    fail "no runtime library exception"

listed=$(tar -tzf one/zubro-$v-site.tar.gz)
for file in index.html zubro.js zubro.wasm zubro-single.js zubro-offline.html; do
    grep -qx "zubro-$v-site/$file" <<<"$listed" || fail "the site's tarball has no $file"
done
echo "the release: $expected"
