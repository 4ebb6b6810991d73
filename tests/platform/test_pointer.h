#pragma once

#include "platform/input_injector.h"

struct _XDisplay;

// A test's own connection to $DISPLAY, to put the pointer somewhere and ask where it is.
class TestPointer {
 public:
  TestPointer();
  ~TestPointer();
  TestPointer(const TestPointer&) = delete;
  TestPointer& operator=(const TestPointer&) = delete;

  void moveTo(int x, int y);
  platform::Point position();

 private:
  _XDisplay* display_;
};
