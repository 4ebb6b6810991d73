# shellcheck shell=bash
# Sourced by test scripts that start servers of their own: a scratch folder, processes
# started in the background and ended, the last first, when the script exits, and a wait
# for what they are to bring about.
scratch=$(mktemp -d)
started=()

end_started() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap end_started EXIT

# Runs a command in the background until the script exits; its process id is in $!.
start_background() {
  "$@" &
  started+=("$!")
}

# Tries a command every 50 ms until it succeeds; fails after 30 s, or at once when the
# process whose id comes first has ended.
wait_for() {
  local pid=$1
  shift
  for _ in $(seq 600); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
