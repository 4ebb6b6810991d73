#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build folder for the given seconds each, as many at once as
# the machine has cores. Each target keeps what it finds in BUILD/corpus/TARGET (made
# here, inside the build folder, so git never sees it); an input that breaks a rule is
# written to BUILD/crashes/ and fails the run.
# usage: fuzz/run.sh BUILD SECONDS [TARGET...]   (no target: every one)
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD SECONDS [TARGET...]" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
seconds=$2
shift 2
fuzz=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Each target's seed folders and, where it has one, its dictionary.
declare -A seeds=(
  [cp932_fuzz]="cp932"
  [ini_reader_fuzz]="ini"
  [settings_file_fuzz]="ini"
  [notes_file_fuzz]="cp932"
  [link_finder_fuzz]="links"
  [picture_loader_fuzz]="pictures"
  [results_store_fuzz]="results"
)
declare -A dictionaries=([ini_reader_fuzz]=ini.dict [settings_file_fuzz]=ini.dict)

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cp932_fuzz ini_reader_fuzz settings_file_fuzz notes_file_fuzz
  link_finder_fuzz picture_loader_fuzz results_store_fuzz)

run_one() {
  local target=$1 corpus="$build/corpus/$1" options=()
  mkdir -p "$corpus" "$build/crashes"
  [ -n "${dictionaries[$target]:-}" ] && options+=("-dict=$fuzz/${dictionaries[$target]}")
  local seed_folders=()
  for folder in ${seeds[$target]}; do seed_folders+=("$fuzz/seeds/$folder"); done
  # An input that takes over 20 s, or over 2 GB, is a fault of its own.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$target-" "${options[@]}" "$corpus" "${seed_folders[@]}" \
    >"$build/corpus/$target.log" 2>&1
}

# The notes, settings and results targets write a file per input, synced: on a disk that is most of
# their time, in memory next to none.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/pochi-fuzz.XXXXXX) && export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

failed=()
running=0
declare -A pids=()
finish_one() {
  local pid
  wait -n -p pid "${!pids[@]}"
  local status=$?
  local target=${pids[$pid]}
  unset "pids[$pid]"
  running=$((running - 1))
  if [ "$status" = 0 ]; then
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$build/corpus/$target.log" | tail -1)"
  else
    echo "$target: FAILED (exit $status)"
    tail -60 "$build/corpus/$target.log"
    failed+=("$target")
  fi
}
for target in "${targets[@]}"; do
  [ -x "$build/fuzz/$target" ] || { echo "$target: not built in $build" >&2; exit 2; }
  [ "$running" -lt "$(nproc)" ] || finish_one
  run_one "$target" &
  pids[$!]=$target
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do finish_one; done

[ ${#failed[@]} -eq 0 ] || { echo "fuzzing failed: ${failed[*]}" >&2; exit 1; }
