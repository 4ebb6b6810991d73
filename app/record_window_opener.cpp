/*
 * Opens the record window from a module loaded only when needed. The first successful open loads
 * it, looks up its create function, builds the window from the stored context and keeps it. Every
 * later open only restores and raises that window.
 */
#include "app/record_window_opener.h"

#include <dlfcn.h>

#include <QFile>

#include <utility>

#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

// Never closed: the window's code must stay while Qt may still call into it.
host::CreateWindow loadModule(const QString& path, QString& error) {
  // RTLD_NOW resolves every symbol at load, so a module lacking a library fails here with
  // dlerror's text.
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  auto create = reinterpret_cast<host::CreateWindow>(dlsym(handle, host::kCreateWindowName));
  if (!create) error = QString::fromLocal8Bit(dlerror());
  return create;
}

}  // namespace

RecordWindowOpener::RecordWindowOpener(QString moduleFolder, host::Context context)
    : modulePath_(std::move(moduleFolder) + QStringLiteral(POCHI_RECORD_WINDOW_MODULE)),
      context_(std::move(context)) {}

RecordWindowOpener::~RecordWindowOpener() = default;

void RecordWindowOpener::open() {
  if (!window_) {
    QString error;
    const host::CreateWindow create = loadModule(modulePath_, error);
    // window_ stays null after a failed load, so the next open tries again.
    if (!create) {
      ui::app().showMessage(u"記録のウィンドウを開けません。\n"_s + error);
      return;
    }
    window_.reset(create(context_));
  }
  if (window_->isMinimized()) window_->showNormal();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace app
