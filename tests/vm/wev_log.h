#pragma once

// What the focused Wayland client, wev, printed about the keys and buttons it got. wev
// binds a second keyboard when the seat's devices change, so one key can be printed
// twice: each event counts once, by its serial.

#include <QString>
#include <vector>

struct ClientInput {
  QString name;  // a key's keysym name ("Tab", "Return", "space"), a button's ("left")
  bool pressed = false;
  unsigned serial = 0;
  unsigned timeMs = 0;  // the event's time, in milliseconds of CLOCK_MONOTONIC
};

// Every key and button event in wev's output, once each, in order.
std::vector<ClientInput> readWevOutput(const QString& text);
std::vector<ClientInput> readWevLog(const QString& path);
// How many presses and releases of the key or button the events hold.
int pressesOf(const std::vector<ClientInput>& inputs, const QString& name);
int releasesOf(const std::vector<ClientInput>& inputs, const QString& name);
