// A second process for the platform tests.
//   platform_probe where              prints the program folder and file name, one a line
//   platform_probe hold NAME [spawn]  takes the instance name, prints the result, with
//                                     "spawn" starts a long-lived child and prints its pid,
//                                     then waits to be killed
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/instance_guard.h"
#include "platform/program_folder.h"

namespace {

const char* resultName(platform::GuardResult result) {
  switch (result) {
    case platform::GuardResult::Created:
      return "Created";
    case platform::GuardResult::AlreadyExists:
      return "AlreadyExists";
    case platform::GuardResult::Failed:
      return "Failed";
  }
  return "?";
}

int hold(const char* name, bool spawnChild) {
  std::printf("%s\n", resultName(platform::InstanceGuard::acquire(name)));
  if (spawnChild) {
    const pid_t child = fork();
    if (child == 0) {
      execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::printf("%d\n", static_cast<int>(child));
  }
  std::fflush(stdout);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "where") == 0) {
    std::printf("%s\n%s\n", platform::programFolder().toUtf8().constData(),
                platform::programFileName().toUtf8().constData());
    return 0;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "hold") == 0) {
    return hold(argv[2], argc == 4 && std::strcmp(argv[3], "spawn") == 0);
  }
  std::fprintf(stderr, "usage: platform_probe where | hold NAME [spawn]\n");
  return 2;
}
