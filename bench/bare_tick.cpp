// The floor for an idle 10 ms poll: a loop that sleeps to the next 10 ms boundary and
// does nothing else, forever. bench/side_by_side.sh sets the tester's idle cost beside it.

#include <time.h>

int main() {
  constexpr long kPeriodNs = 10'000'000;
  constexpr long kSecondNs = 1'000'000'000;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    next.tv_nsec += kPeriodNs;
    if (next.tv_nsec >= kSecondNs) {
      next.tv_nsec -= kSecondNs;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}
