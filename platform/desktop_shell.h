#pragma once

#include <QString>
#include <functional>

#include "platform/desktop_portal.h"
#include "platform/shell.h"
#include "platform/watched_start.h"

namespace platform {

// Pages through the desktop portal, or where it cannot open them through the desktop's
// opener (xdg-open); programs through QProcess with an argument list; no text is ever
// handed to a command shell. A page or program that cannot be opened, also one whose opener
// finds no browser, is told to onCannotOpen.
class DesktopShell : public Shell {
 public:
  explicit DesktopShell(std::function<void()> onCannotOpen = {});
  bool openUrl(const QString& url) override;
  bool openPage(const QString& file) override;
  bool startDetached(const QString& program, const QStringList& arguments,
                     const QString& workingFolder) override;

 private:
  bool openThroughTheOpener(const QString& what);

  std::function<void()> onCannotOpen_;
  WatchedStarts starts_;
  DesktopPortal portal_;
};

// What the user is told when a page could not be opened.
QString cannotOpenPageMessage();

}  // namespace platform
