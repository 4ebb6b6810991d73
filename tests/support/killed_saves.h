#pragma once

#include <functional>

// Kills a process that saves over and over at moments spread over a few of its saves,
// for the tests of what a save killed at any point leaves.
class KilledSaves {
 public:
  // Times a few calls of save in this process, to spread the kills over about three.
  KilledSaves(const std::function<void(int call)>& save, unsigned seed);

  // That many times: forks a child that calls save(0), save(1), ... until it is killed,
  // at a random moment once the first call has returned, then runs check. The child keeps
  // this thread's rights, file permissions included. Stops at the first fatal failure:
  // a child that never finished its first save or ended on its own, or one of check's.
  void killRuns(int runs, const std::function<void()>& check);

 private:
  struct Outcome {
    bool started = false;  // the child finished its first save
    bool killed = false;   // and was still saving when it was killed
  };
  Outcome runOnce();

  std::function<void(int call)> save_;
  unsigned seed_;
  long long spreadMicroseconds_ = 1;
  int runs_ = 0;
};
