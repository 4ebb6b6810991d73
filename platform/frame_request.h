#pragma once

#include <qwindowdefs.h>
#include <QMargins>

#include <chrono>
#include <optional>

namespace platform {

// The frame the window manager will put around a window that is not mapped yet, asked for
// with EWMH's _NET_REQUEST_FRAME_EXTENTS, so that the window can be mapped at its outer
// size. Waits up to `timeout` for the answer; nothing off X11, when the window manager does
// not offer the request, or when it has not answered in time.
std::optional<QMargins> askFrameExtents(WId window, std::chrono::milliseconds timeout);

}  // namespace platform
