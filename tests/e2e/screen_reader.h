#pragma once

// A screen reader's view of a running program over the accessibility bus: its accessible
// objects as a reader walks them, and the checked states it hears change. Read by the
// small client screen_reader.py beside this file.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <vector>

struct AccessibleNode {
  QString role;  // AT-SPI's role name: "push button", "radio button", "panel", ...
  QString name;
  QString description;
  QStringList states;
  QStringList labelledBy;
  std::optional<double> value;
  bool has(const QString& state) const { return states.contains(state); }
};

// Every accessible object of the program with that process id, depth first; empty if it
// did not come onto the bus within the wait. `problem` says why, if given.
std::vector<AccessibleNode> readAccessibleTree(qint64 pid, std::chrono::seconds wait,
                                               QString* problem = nullptr);
// The first object of that role and name, or nullptr.
const AccessibleNode* findAccessible(const std::vector<AccessibleNode>& tree, const QString& role,
                                     const QString& name);

struct StateChange {
  QString name;
  QString state;
  bool on;
  bool operator==(const StateChange&) const = default;
};

// Listens from its construction on; a program started after that knows from its start
// that someone listens, so none of its changes is missed.
class StateListener {
 public:
  StateListener();  // throws if the listener does not come up
  ~StateListener();
  StateListener(const StateListener&) = delete;
  StateListener& operator=(const StateListener&) = delete;

  // The next checked-state change heard from the program, if one comes within the timeout.
  std::optional<StateChange> next(qint64 pid, std::chrono::milliseconds timeout);
  std::string errors();

 private:
  QProcess process_;
};
