/*
 * Runs the recorder program as a child process and reads back what it writes to an output file in
 * a fresh temporary folder. The constructor spawns it with that file as its output, then polls the
 * file until the first complete line is "ready". It throws if the deadline passes or the child
 * exits first. Every reader re-reads the whole file and keeps only newline-terminated lines. Lines
 * after "ready" are parsed into events. The marker wait uses xdotool to press a key or button
 * through the display, and the destructor terminates the child and deletes the folder.
 */
#include "x_recorder_process.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/x_tools.h"

// Passed to posix_spawn so the recorder inherits the test's whole environment.
extern char** environ;

namespace {

// One poll period for all three waiting loops.
constexpr auto kPollPeriod = std::chrono::milliseconds(10);

// Fields are whitespace-separated: "KeyPress Tab 10 20" gives kind KeyPress, detail Tab, x 10, y
// 20. Fields missing from a short line keep their defaults.
XRecorderProcess::Event parseEvent(const std::string& line) {
  XRecorderProcess::Event event;
  std::istringstream words(line);
  words >> event.kind >> event.detail >> event.x >> event.y;
  return event;
}

}  // namespace

XRecorderProcess::XRecorderProcess(const std::vector<std::string>& extraArguments,
                                   std::chrono::milliseconds startTimeout) {
  // mkdtemp rewrites the XXXXXX in place, so this must be a writable array, not a literal.
  char folderTemplate[] = "/tmp/pochi-x-recorder-XXXXXX";
  if (!mkdtemp(folderTemplate)) throw std::runtime_error("mkdtemp failed");
  folder_ = folderTemplate;
  outputFile_ = folder_ + "/events";

  // posix_spawn does not search PATH, so argv[0] must be the program's full path.
  std::vector<std::string> command = {POCHI_X_RECORDER, "--output", outputFile_};
  command.insert(command.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  for (auto& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " POCHI_X_RECORDER);
  }

  const auto deadline = std::chrono::steady_clock::now() + startTimeout;
  while (lines().empty() || lines().front() != "ready") {
    // With WNOHANG, waitpid returns nonzero once the child has exited (or on error), so a recorder
    // that died ends the wait at once.
    if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) != 0) {
      throw std::runtime_error("pochi_x_recorder did not get the focus");
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
}

XRecorderProcess::~XRecorderProcess() {
  if (pid_ > 0) {
    // The blocking waitpid after SIGTERM reaps the child before the folder is removed.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> XRecorderProcess::lines() const {
  std::vector<std::string> result;
  std::ifstream file(outputFile_);
  for (std::string line; std::getline(file, line);) {
    // getline sets eof only when the last line had no '\n'. So "ready\nKeyPress Ta" yields just
    // {"ready"}.
    if (!file.eof()) result.push_back(line);  // a line still being written has no '\n' yet
  }
  return result;
}

std::vector<XRecorderProcess::Event> XRecorderProcess::events() const {
  std::vector<Event> result;
  const auto all = lines();
  // Starts at 1 to skip the "ready" line.
  for (std::size_t i = 1; i < all.size(); ++i) result.push_back(parseEvent(all[i]));
  return result;
}

std::vector<XRecorderProcess::Event> XRecorderProcess::waitForEvents(
    std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto result = events();
  // On timeout this returns fewer than count events; the caller must check the size.
  while (result.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollPeriod);
    result = events();
  }
  return result;
}

std::vector<XRecorderProcess::Event> XRecorderProcess::eventsBeforeMarker(
    Marker marker, std::chrono::milliseconds timeout) const {
  const std::string detail = marker == Marker::Key ? "F1" : "2";
  const auto isMarker = [&](const Event& event) { return event.detail == detail; };
  const auto markersIn = [&](const std::vector<Event>& events) {
    return std::count_if(events.begin(), events.end(), isMarker);
  };
  // Markers already recorded by earlier calls are counted so they do not end this wait.
  const auto before = markersIn(events());

  const QString press = marker == Marker::Key ? QStringLiteral("key") : QStringLiteral("click");
  if (!test_support::runXTool(QStringLiteral("xdotool"), {press, QString::fromStdString(detail)})
           .succeeded)
    throw std::runtime_error("xdotool could not press the marker");

  // A press and a release.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<Event> result = events();
  // Press and release carry the same detail. With one earlier marker pair, before is 2 and the
  // loop waits for 4.
  while (markersIn(result) < before + 2) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("the recorder did not get the marker " + detail);
    std::this_thread::sleep_for(kPollPeriod);
    result = events();
  }
  // Removes every marker event, earlier ones included.
  std::erase_if(result, isMarker);
  return result;
}

// Fields in the recorder's own order, for readable gtest failure output via PrintTo.
std::string toString(const XRecorderProcess::Event& event) {
  return event.kind + " " + event.detail + " " + std::to_string(event.x) + " " +
         std::to_string(event.y);
}
