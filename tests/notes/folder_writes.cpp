/*
 * Counts IN_MOVED_TO and IN_CLOSE_WRITE events per file name from one non-blocking inotify watch.
 * count drains the pending events first, so it includes writes finished before the call.
 */
#include "tests/notes/folder_writes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

FolderWrites::FolderWrites(const QString& folder) : inotify_(inotify_init1(IN_NONBLOCK)) {
  if (inotify_ < 0 || inotify_add_watch(inotify_, folder.toLocal8Bit().constData(),
                                        IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
    throw std::runtime_error("cannot watch the folder");
}

FolderWrites::~FolderWrites() { close(inotify_); }

int FolderWrites::count(const QString& fileName) {
  readEvents();
  return counts_[fileName];
}

void FolderWrites::readEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t size = read(inotify_, buffer, sizeof buffer);
    if (size <= 0) return;
    for (const char* at = buffer; at < buffer + size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Events without a name concern the folder itself and are not counted. Each record takes its
      // header plus len name bytes.
      if (event->len > 0) ++counts_[QString::fromLocal8Bit(event->name)];
      at += sizeof(inotify_event) + event->len;
    }
  }
}
