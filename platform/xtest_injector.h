#pragma once

#include "platform/input_injector.h"

struct _XDisplay;

namespace platform {

// Synthetic input through the XTest extension on the display named by DISPLAY,
// opened at first use. Without a display or without XTest every call does nothing.
class XTestInjector : public InputInjector {
 public:
  XTestInjector() = default;
  ~XTestInjector() override;
  XTestInjector(const XTestInjector&) = delete;
  XTestInjector& operator=(const XTestInjector&) = delete;

  bool available() const override;
  void keyDown(std::uint8_t virtualKey) override;
  void keyUp(std::uint8_t virtualKey) override;
  Point cursorPos() override;
  void leftButtonDown() override;
  void leftButtonUp() override;

 private:
  _XDisplay* display() const;
  void key(std::uint8_t virtualKey, bool press);
  void leftButton(bool press);

  mutable bool opened_ = false;
  mutable _XDisplay* display_ = nullptr;
};

}  // namespace platform
