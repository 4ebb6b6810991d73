/*
 * Checks the per-user instance name from two sides: the probe program, run as a child with "hold",
 * takes the name and reports the result as its first line, while this process calls
 * InstanceGuard::acquire itself. A name stays taken while its holder lives, passes neither to
 * programs the holder starts nor to other users, and a name too long gives Failed rather than
 * either answer.
 */
#include "platform/instance_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "child_process.h"

using platform::GuardResult;
using platform::InstanceGuard;

namespace {

// Names unique to this test run, so that runs side by side never meet.
std::string uniqueName(const std::string& what) {
  return "guard-test-" + std::to_string(getpid()) + "-" + what;
}

struct Holder {
  // The constructor blocks until the probe prints its first line, so result already holds the
  // guard's answer; "no answer" is what remains if the child closes its output first.
  explicit Holder(const std::string& name, bool spawnChild = false)
      : process(spawnChild ? std::vector<std::string>{PROBE, "hold", name, "spawn"}
                           : std::vector<std::string>{PROBE, "hold", name}) {
    result = process.readLine().value_or("no answer");
  }
  ChildProcess process;
  std::string result;
};

}  // namespace

TEST(InstanceGuard, SecondProcessFindsTheNameTakenUntilTheHolderIsKilled) {
  const std::string name = uniqueName("kill");
  Holder holder(name);
  ASSERT_EQ(holder.result, "Created");

  EXPECT_EQ(InstanceGuard::acquire(name), GuardResult::AlreadyExists);
  EXPECT_EQ(Holder(name).result, "AlreadyExists");

  // Once the holder is gone the name is free and this process takes it, so any probe started
  // afterwards in this test finds it taken.
  holder.process.kill();
  EXPECT_EQ(InstanceGuard::acquire(name), GuardResult::Created);
  EXPECT_EQ(Holder(name).result, "AlreadyExists") << "this process now holds it";
}

TEST(InstanceGuard, NameIsHeldForTheLifeOfTheProcess) {
  const std::string name = uniqueName("life");
  // The name is kept for the rest of this process, so a second acquire here answers AlreadyExists
  // rather than Created.
  ASSERT_EQ(InstanceGuard::acquire(name), GuardResult::Created);
  EXPECT_EQ(InstanceGuard::acquire(name), GuardResult::AlreadyExists);
  EXPECT_EQ(Holder(name).result, "AlreadyExists");
}

TEST(InstanceGuard, ProgramsStartedByTheHolderDoNotKeepTheName) {
  const std::string name = uniqueName("exec");
  Holder holder(name, /*spawnChild=*/true);
  ASSERT_EQ(holder.result, "Created");
  // With "spawn" the probe prints its child's pid as a second line; a missing line becomes -1 and
  // fails the check below.
  const pid_t grandchild = std::stoi(holder.process.readLine().value_or("-1"));
  ASSERT_GT(grandchild, 0);

  holder.process.kill();
  // Signal 0 sends nothing and only tests that the grandchild still exists.
  EXPECT_EQ(::kill(grandchild, 0), 0) << "the started program outlives the holder";
  EXPECT_EQ(Holder(name).result, "Created");
  ::kill(grandchild, SIGKILL);
}

TEST(InstanceGuard, DifferentNamesDoNotMeet) {
  Holder first(uniqueName("one"));
  ASSERT_EQ(first.result, "Created");
  EXPECT_EQ(Holder(uniqueName("two")).result, "Created");
  EXPECT_EQ(Holder(uniqueName("one.exe")).result, "Created");
}

TEST(InstanceGuard, OtherUsersHaveTheirOwnName) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  const std::string name = uniqueName("user");
  Holder holder(name);
  ASSERT_EQ(holder.result, "Created");

  const pid_t child = fork();
  if (child == 0) {
    // The child takes another group and user before asking; exit 3 means the switch failed, 0 that
    // the name was free for that user, 1 that it was not.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    _exit(InstanceGuard::acquire(name) == GuardResult::Created ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(InstanceGuard, NameTooLongForTheKernelIsAPlainFailure) {
  EXPECT_EQ(InstanceGuard::acquire(std::string(200, 'x')), GuardResult::Failed);
}
