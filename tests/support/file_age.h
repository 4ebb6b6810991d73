#pragma once

#include <QString>

namespace test_support {

// Sets the file's modification time that many seconds into the past, as if it had been
// left there that long ago; false if it could not.
bool backdate(const QString& path, int seconds);

}  // namespace test_support
