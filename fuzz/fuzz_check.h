#pragma once

#include <cstdio>
#include <cstdlib>

// A broken rule is a crash, so that libFuzzer keeps the input.
inline void fuzzCheck(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", rule);
  std::abort();
}
