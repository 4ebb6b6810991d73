#!/usr/bin/env bash
# Lists the C++ files that clang-format 14, with the tree's .clang-format, would change,
# and exits non-zero when there is any. Formatting them all, from the top of the tree:
#   git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

format=${CLANG_FORMAT:-clang-format}
# Another version breaks some lines elsewhere, so its verdict would not be this tree's.
version=$("$format" --version 2>/dev/null | head -n1) || true
if [[ $version != *"version 14."* ]]; then
  echo "check-format: needs clang-format 14 (Debian 12: apt-get install clang-format)," \
    "not ${version:-$format}" >&2
  exit 2
fi

unformatted=()
while IFS= read -r -d '' file; do
  "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted as .clang-format says (clang-format -i FILE formats one):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
