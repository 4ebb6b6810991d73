/*
 * Keeps handling Qt events until a period is over.
 */
#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace test_support {

void processEventsFor(std::chrono::milliseconds period) {
  const auto end = std::chrono::steady_clock::now() + period;
  do {
    QCoreApplication::processEvents();
    // Sleeps at most 5 ms, less for shorter periods; a zero period still handles events once.
    QThread::msleep(std::min<unsigned long>(5, static_cast<unsigned long>(period.count())));
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace test_support
