#!/usr/bin/env bash
# Makes the Debian source and binary packages as an archive builds them: a clean copy of
# the source (the files git knows, or the whole tree of an unpacked archive), its upstream
# tarball without debian/, and dpkg-buildpackage -us -uc on it. Leaves the .dsc, the
# tarballs, the .deb, the -dbgsym .deb, the .buildinfo and the .changes in OUTPUT-FOLDER.
# Usage: build-deb.sh OUTPUT-FOLDER [SETTING...]
#   SETTING: -DPOCHI_MAINTAINER="Name <address>" (default: DEBFULLNAME and DEBEMAIL when set,
#   else debian/control's), or a CMake option such as -DPOCHI_HOME_PAGE=https://... (the
#   home page and the source address go into debian/control and debian/copyright as well).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "$1")
shift

maintainer=
[ -n "${DEBEMAIL:-}" ] && maintainer=${DEBFULLNAME:+$DEBFULLNAME <}$DEBEMAIL${DEBFULLNAME:+>}
home_page= source_url= cmake_options=()
for setting in "$@"; do
  case $setting in
    -DPOCHI_MAINTAINER=*) maintainer=${setting#*=}; continue ;;
    -DPOCHI_HOME_PAGE=*) home_page=${setting#*=} ;;
    -DPOCHI_SOURCE_URL=*) source_url=${setting#*=} ;;
  esac
  cmake_options+=("$setting")
done

package=$(sed -n 's/^Source: //p' "$top/debian/control")
version=$(cd "$top" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
tree="$out/$package-$upstream"
rm -rf "$tree" "$out/${package}_$upstream".orig.tar.* "$out/${package}_$version"[._]* \
  "$out/$package-dbgsym_$version"_*
mkdir -p "$tree"

# The clean copy: no build folders, nothing git ignores; a file deleted but not yet
# committed is left out.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$top" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' name; do [ -e "$name" ] && printf '%s\0' "$name"; done |
    tar --null -T - -cf -) | tar -C "$tree" -xf -
else
  tar -C "$top" --exclude='./build*' -cf - . | tar -C "$tree" -xf -
fi

# The packager's settings, written into the copy's own debian/ files.
if [ -n "$maintainer" ]; then
  sed -i "s|^Maintainer: .*|Maintainer: $maintainer|" "$tree/debian/control"
  sed -i "0,/^ -- .*  /s|^ -- .*  | -- $maintainer  |" "$tree/debian/changelog"
fi
[ -z "$home_page" ] || sed -i "/^Rules-Requires-Root:/a Homepage: $home_page" "$tree/debian/control"
[ -z "$source_url" ] || sed -i "/^Upstream-Name:/a Source: $source_url" "$tree/debian/copyright"

# The upstream tarball: the same bytes for the same files, whatever the umask and the clock.
epoch=$(cd "$tree" && dpkg-parsechangelog -S Timestamp)
tar -C "$out" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode='u+rwX,go=rX' --exclude="$package-$upstream/debian" -cf - "$package-$upstream" |
  xz -6 -T1 >"$out/${package}_$upstream.orig.tar.xz"

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$tree"
POCHI_CMAKE_OPTIONS="${cmake_options[*]}" dpkg-buildpackage -us -uc -j"$jobs"
