/*
 * Starts a test's helper program with posix_spawn, its standard output wired to a pipe, and reads
 * that output one line at a time with a deadline. Bytes read past a newline wait in pending_ for
 * the next call. kill and wait both reap the child and set pid_ to -1, so the destructor's kill
 * does nothing after either one.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action gives the child its own
  // stdout copy, which the exec does not close.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  // The pointers stay valid only while command lives, which covers the spawn call.
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // posix_spawn does not search PATH, so argv[0] must be a path.
  const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end, so read returns 0 once the child's stdout closes.
  close(fds[1]);
  out_ = fds[0];
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + command.front());
  }
}

ChildProcess::~ChildProcess() {
  kill();
  if (out_ >= 0) close(out_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd waiting{out_, POLLIN, 0};
    // A timeout gives 0 and an error gives -1; both end the wait with nullopt.
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[256];
    const ssize_t got = read(out_, buffer, sizeof buffer);
    // 0 is end of output; a line without a closing '\n' stays in pending_.
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

void ChildProcess::kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int ChildProcess::wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
