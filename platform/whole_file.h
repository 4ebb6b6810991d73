#pragma once

// Reading and replacing small files whole: the settings file and the notes files.

#include <QByteArray>
#include <QString>

namespace platform {

// Larger settings or notes files are not read: nobody writes that much by hand, and
// reading one would hold the window up for as long as it takes.
inline constexpr qint64 kMaxWholeFileSize = 16 * 1024 * 1024;

struct WholeFile {
  enum class State { Read, Missing, Unreadable };
  State state = State::Missing;
  QByteArray bytes;  // empty unless Read
};

// Reads the file at path whole. A path that names nothing is Missing. A folder, a FIFO,
// a device, a file over maxSize, one that cannot be opened or read, and running out of
// memory are Unreadable; opening never waits for a writer, and nothing is read from
// anything but a regular file.
WholeFile readWholeFile(const QString& path, qint64 maxSize = kMaxWholeFileSize);

enum class ReplaceResult {
  Replaced,
  NoTemporaryFile,  // the folder takes no new file; the old file is as it was
  Failed,           // the old file is as it was
};

// Replaces the file at path (through a symbolic link, its target) with bytes: they are
// written to a new file in the same folder, synced to the disk, and that file is renamed
// over the old one, which keeps its permissions. A reader sees the old file or the new
// one, never a mix, even when the program is killed during the save. Any failure (a
// full disk, a read-only file, something that is no regular file at path) removes the
// new file and leaves the old one. New files left by a save that was killed are removed.
ReplaceResult replaceWholeFile(const QString& path, const QByteArray& bytes);

// Writes bytes over the file at path as it stands, for a folder that takes no new file
// (NoTemporaryFile). False when there is no such file or a write fails.
bool writeWholeFileInPlace(const QString& path, const QByteArray& bytes);

// The names the new files of a save of path get: path + ".new-" + six letters or digits.
bool isLeftoverOfSave(const QString& fileName, const QString& savedFileName);

}  // namespace platform
