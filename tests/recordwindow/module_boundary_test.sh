#!/usr/bin/env bash
# The program and the record window's module share their common layers as shared libraries
# in the program folder: neither holds a copy of its own of their code or objects, so that
# each object is once in the process.
# Usage: module_boundary_test.sh program module shared-library...
set -u
. "$(dirname "$0")/../app/shell_checks.sh"

program=$1
module=$2
shift 2

needed() { objdump -p "$1" 2>/dev/null | sed -n 's/^ *NEEDED *//p'; }
runpath() { objdump -p "$1" 2>/dev/null | sed -n 's/^ *RUNPATH *//p'; }
# Functions and objects of the shared layers' namespaces that a file defines for itself
# (inline functions and templates, defined weakly wherever used, are one at run time).
layer_symbols() { awk '$2 ~ /^[TtDdBbRr]$/ { $1 = $2 = ""; print substr($0, 3) }' |
  grep -E '^(ui|platform|record)::' | head -5; }
own_copies() { nm -C --defined-only "$1" 2>/dev/null | layer_symbols; }

for file in "$program" "$module"; do
  name=${file##*/}
  for library in "$@"; do
    soname=${library##*/}
    needed "$file" | grep -qx "$soname" || fail "$name does not use $soname"
  done
  copies=$(own_copies "$file")
  [ -z "$copies" ] && pass "$name holds no copy of the shared layers" ||
    fail "$name holds copies of the shared layers' code: $copies"
  case $(runpath "$file") in
    *'$ORIGIN'*) pass "$name finds them through a run path relative to itself" ;;
    *) fail "$name has no run path relative to itself: $(runpath "$file")" ;;
  esac
done
[ -z "$(nm -DC --defined-only "$program" | layer_symbols)" ] ||
  fail "the program exports the shared layers' symbols to the module"
finish
