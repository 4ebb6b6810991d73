#pragma once

#include <QString>
#include <map>

// Counts how often each file of a folder was written, whether replaced through a
// temporary file or written in place, by watching the folder with inotify.
class FolderWrites {
 public:
  explicit FolderWrites(const QString& folder);
  ~FolderWrites();
  FolderWrites(const FolderWrites&) = delete;
  FolderWrites& operator=(const FolderWrites&) = delete;

  // Writes of the file so far, since the watch began.
  int count(const QString& fileName);

 private:
  void readEvents();

  int inotify_ = -1;
  std::map<QString, int> counts_;
};
