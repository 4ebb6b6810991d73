#!/usr/bin/env bash
# Lists the C++ files that clang-format 19, with the tree's .clang-format, would change,
# and exits non-zero when there is any. Formatting them all, from the top of the tree:
#   git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-19 -i
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

format=${CLANG_FORMAT:-clang-format-19}
# Another version breaks some lines elsewhere, so its verdict would not be this tree's; 19 is
# packaged for Debian 12 and Debian 13 alike.
version=$("$format" --version 2>/dev/null | head -n1) || true
if [[ $version != *"version 19."* ]]; then
  echo "check-format: needs clang-format 19 (apt-get install clang-format-19)," \
    "not ${version:-$format}" >&2
  exit 2
fi

# One run over every file: starting clang-format once per file takes the most of the time.
# Each file it would change is named at the start of its diagnostics ("FILE:LINE:COL: error").
# The files git knows, or in an unpacked source archive every one outside the build folders.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
  else
    find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0'
  fi
}
report=$(sources | xargs -0 "$format" --dry-run -Werror 2>&1) && exit 0
unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [ -z "$unformatted" ]; then
  echo "check-format: clang-format failed:" >&2
  echo "$report" >&2
  exit 2
fi
echo "not formatted as .clang-format says (clang-format -i FILE formats one):"
sed 's/^/  /' <<<"$unformatted"
exit 1
