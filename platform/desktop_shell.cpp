/*
 * Opens web pages and files through the desktop portal, falling back to xdg-open, and starts
 * programs through the same WatchedStarts, which also gets the onCannotOpen callback.
 */
#include "platform/desktop_shell.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace platform {

namespace {

const QString kOpener = u"xdg-open"_s;

}  // namespace

// onCannotOpen_ is declared before starts_, so it copies the callback before starts_ takes it by
// move.
DesktopShell::DesktopShell(std::function<void()> onCannotOpen)
    : onCannotOpen_(onCannotOpen), starts_(std::move(onCannotOpen)) {}

bool DesktopShell::openUrl(const QString& url) {
  // Anything else (a file, a program, another scheme) could start something on this machine.
  if (!url.startsWith("http://"_L1) && !url.startsWith("https://"_L1)) return false;
  // With no session bus the portal returns false and xdg-open runs at once; a later portal failure
  // runs it from the fallback.
  return portal_.openUri(url, [this, url] { openThroughTheOpener(url); }) ||
         openThroughTheOpener(url);
}

bool DesktopShell::openPage(const QString& file) {
  if (!QFileInfo(file).isFile()) {
    if (onCannotOpen_) onCannotOpen_();
    return false;
  }
  const QString path = QFileInfo(file).absoluteFilePath();
  return portal_.openFile(path, [this, path] { openThroughTheOpener(path); }) ||
         openThroughTheOpener(path);
}

bool DesktopShell::openThroughTheOpener(const QString& what) {
  return starts_.start(kOpener, {what}, {});
}

bool DesktopShell::startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder) {
  return starts_.start(program, arguments, workingFolder);
}

QString cannotOpenPageMessage() {
  return u"ページを開けませんでした。ウェブブラウザーがあるか確かめてください。"_s;
}

}  // namespace platform
