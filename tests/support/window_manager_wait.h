#pragma once

// Waiting for the window manager to be done with a window of this process.

#include <gtest/gtest.h>
#include <QWidget>

#include <chrono>

namespace test_support {

// Waits until the window manager is done with the top-level window in the state Qt has
// for it: a shown window at its size in Qt on the X server, inside a frame of the size
// that it and the frame extents make; a minimised window's frame unmapped. Until then the
// window manager may still be resizing, framing or animating it (openbox animates
// minimising and restoring, and a restored window gets a second exposure when that
// animation ends). Succeeds once it is so and stays so after every event the server had
// sent this process by then has been handled; a failure says how the window last was.
::testing::AssertionResult waitForWindowManager(
    const QWidget& window, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace test_support
