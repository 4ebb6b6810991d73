#pragma once

#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

// pochi_x_recorder started on $DISPLAY for a test: the constructor returns once it has
// the focus (or throws), the destructor ends it.
class XRecorderProcess {
 public:
  struct Event {
    std::string kind;    // KeyPress, KeyRelease, ButtonPress, ButtonRelease
    std::string detail;  // key symbol name ("Tab", "Return", "space") or button number
    int x = 0;           // pointer position on the root window
    int y = 0;
    bool operator==(const Event&) const = default;
  };

  explicit XRecorderProcess(const std::vector<std::string>& extraArguments = {},
                            std::chrono::milliseconds startTimeout = std::chrono::seconds(10));
  ~XRecorderProcess();
  XRecorderProcess(const XRecorderProcess&) = delete;
  XRecorderProcess& operator=(const XRecorderProcess&) = delete;

  // Every event recorded so far, once there are at least `count` or the timeout is over.
  std::vector<Event> waitForEvents(
      std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Every event recorded so far.
  std::vector<Event> events() const;

  // A key or button the program under test never sends: F1 after keys, button 2 after
  // clicks. The server may hold a click back while the window manager decides on it (it
  // grabs clicks to focus windows), so a marker is of the kind of the events it follows.
  enum class Marker { Key, Click };
  // Everything recorded before a marker that another client of the display presses and
  // releases now: once the recorder has the marker, it has had every event the server
  // handled before it. Throws when the marker does not arrive within the timeout.
  std::vector<Event> eventsBeforeMarker(
      Marker marker, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  const std::string& outputFile() const { return outputFile_; }

 private:
  std::vector<std::string> lines() const;

  std::string folder_;
  std::string outputFile_;
  pid_t pid_ = -1;
};

std::string toString(const XRecorderProcess::Event& event);
inline void PrintTo(const XRecorderProcess::Event& event, std::ostream* out) {
  *out << toString(event);
}
