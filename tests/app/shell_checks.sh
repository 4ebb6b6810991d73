# Sourced by the shell tests of this folder: a failure count and a closing line.
failures=0

fail() {
  printf 'FAIL: %s\n' "$*"
  failures=$((failures + 1))
}

pass() {
  printf 'ok: %s\n' "$*"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    printf '%d check(s) failed\n' "$failures"
    exit 1
  fi
  printf 'all checks passed\n'
}
