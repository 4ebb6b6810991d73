/*
 * Spreads SIGKILLs over a child's repeated saves. The constructor times a few saves to fix the
 * spread. Each run forks a child that reports through a pipe once its first save is done and then
 * saves forever, and the parent kills it after a seeded random delay before the test's check runs.
 */
#include "tests/support/killed_saves.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

KilledSaves::KilledSaves(const std::function<void(int call)>& save, unsigned seed)
    : save_(save), seed_(seed) {
  constexpr int kTimedSaves = 6;
  const auto start = std::chrono::steady_clock::now();
  for (int call = 0; call < kTimedSaves; ++call) save_(call);
  const auto each = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start) /
                    kTimedSaves;
  // Three times the mean save, at least 1 µs: saves of 2 ms each give delays from 0 to 6000 µs.
  spreadMicroseconds_ = std::max<long long>(3 * each.count(), 1);
}

KilledSaves::Outcome KilledSaves::runOnce() {
  std::mt19937 random(seed_ + static_cast<unsigned>(runs_++));
  const auto delay = std::uniform_int_distribution<long long>(0, spreadMicroseconds_)(random);
  int ready[2];
  if (pipe(ready) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(ready[0]);
    save_(0);
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (int call = 1;; ++call) save_(call);
  }
  close(ready[1]);
  char byte = 0;
  Outcome outcome;
  // The read blocks until the first save is done; if the child dies first, the write end is gone
  // and read returns 0, so started stays false.
  outcome.started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  std::this_thread::sleep_for(std::chrono::microseconds(delay));
  kill(child, SIGKILL);
  int status = 0;
  outcome.killed = waitpid(child, &status, 0) == child && WIFSIGNALED(status);
  return outcome;
}

void KilledSaves::killRuns(int runs, const std::function<void()>& check) {
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(run);
    const Outcome outcome = runOnce();
    ASSERT_TRUE(outcome.started) << "the saving child never finished its first save";
    ASSERT_TRUE(outcome.killed) << "the saving child ended on its own";
    check();
    if (testing::Test::HasFatalFailure()) return;
  }
}
