#pragma once

#include <qwindowdefs.h>
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

namespace platform {

// Tells when the window manager changes the frame it puts around a window. Under X11
// that is the window's _NET_FRAME_EXTENTS, which Qt takes in without an event of its
// own; the call comes once Qt has taken it in. Off X11 it never calls.
class FrameWatch : public QAbstractNativeEventFilter {
 public:
  FrameWatch(WId window, std::function<void()> changed);
  ~FrameWatch() override;
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  WId window_;
  std::uint32_t extentsAtom_ = 0;
  std::function<void()> changed_;
  // Calls still queued when the watch ends are dropped with it.
  QObject queue_;
};

}  // namespace platform
