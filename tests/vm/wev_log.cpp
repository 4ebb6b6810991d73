/*
 * Parses wev's text output line by line into key and button events, keeping only the first event
 * with each serial, so a key printed once per bound keyboard counts once. A key line gets its name
 * from the sym line that follows it, while a button line carries its name in parentheses.
 * readWevLog reads a file and hands its text to the same parser. The press and release counters
 * filter the parsed events by name and state.
 */
#include "tests/vm/wev_log.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

std::vector<ClientInput> readWevOutput(const QString& text) {
  // Captures serial, time and state only; the key code is skipped because the name comes from the
  // sym line after it.
  static const QRegularExpression key(
      uR"(\] key: serial: (\d+); time: (\d+); key: \d+; state: (\d))"_s);
  // Anchored at the line start and needing leading blanks, so only the indented sym line under a
  // key matches.
  static const QRegularExpression keysym(uR"(^\s+sym: (\S+))"_s);
  static const QRegularExpression button(
      uR"(\] button: serial: (\d+); time: (\d+); button: \d+ \((\w+)\), state: (\d))"_s);
  std::vector<ClientInput> inputs;
  // Serials already taken; insert's second is false for a repeat, so the second Tab with serial 9
  // in the test output is dropped.
  std::set<unsigned> serials;
  // A key's name comes on the line after it.
  bool keyAwaitsName = false;
  for (const QString& line : text.split(u'\n')) {
    // Checked before the line is tried as an event, so the flag lasts exactly one line; if that
    // line is not a sym line the key keeps an empty name.
    if (keyAwaitsName) {
      keyAwaitsName = false;
      if (const auto match = keysym.match(line); match.hasMatch())
        inputs.back().name = match.captured(1);
    }
    if (const auto match = key.match(line); match.hasMatch()) {
      // A repeat is skipped before keyAwaitsName is set, so its sym line does not touch the
      // earlier event.
      if (!serials.insert(match.captured(1).toUInt()).second) continue;
      // The name stays empty until the next line fills it; state 1 is a press, any other digit a
      // release.
      inputs.push_back({{},
                        match.captured(3) == u"1"_s,
                        match.captured(1).toUInt(),
                        match.captured(2).toUInt()});
      keyAwaitsName = true;
    } else if (const auto match = button.match(line); match.hasMatch()) {
      if (!serials.insert(match.captured(1).toUInt()).second) continue;
      inputs.push_back({match.captured(3), match.captured(4) == u"1"_s, match.captured(1).toUInt(),
                        match.captured(2).toUInt()});
    }
  }
  return inputs;
}

std::vector<ClientInput> readWevLog(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives no events, the same as empty output.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return readWevOutput(QString::fromUtf8(file.readAll()));
}

namespace {

int countOf(const std::vector<ClientInput>& inputs, const QString& name, bool pressed) {
  // Compares names exactly, so a nameless key counts only when name is empty.
  return static_cast<int>(std::count_if(inputs.begin(), inputs.end(), [&](const ClientInput& i) {
    return i.name == name && i.pressed == pressed;
  }));
}

}  // namespace

int pressesOf(const std::vector<ClientInput>& inputs, const QString& name) {
  return countOf(inputs, name, true);
}

int releasesOf(const std::vector<ClientInput>& inputs, const QString& name) {
  return countOf(inputs, name, false);
}
