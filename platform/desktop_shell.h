#pragma once

#include "platform/shell.h"

namespace platform {

// Web pages through the desktop's URL handler, programs through QProcess with an
// argument list; no text is ever handed to a command shell.
class DesktopShell : public Shell {
 public:
  bool openUrl(const QString& url) override;
  bool startDetached(const QString& program, const QStringList& arguments,
                     const QString& workingFolder) override;
};

}  // namespace platform
