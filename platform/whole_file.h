#pragma once

// Reading and replacing small files whole: the settings file and the notes files.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// Larger settings or notes files are not read: nobody writes that much by hand, and
// reading one would hold the window up for as long as it takes.
inline constexpr qint64 kMaxWholeFileSize = 16 * 1024 * 1024;

struct WholeFile {
  enum class State { Read, Missing, Unreadable, TooLarge };
  State state = State::Missing;
  QByteArray bytes;  // empty unless Read
};

// Reads the file at path whole. A path that names nothing is Missing; a regular file over
// maxSize is TooLarge. A folder, a FIFO, a device, a file that cannot be opened or read,
// and running out of memory are Unreadable; opening never waits for a writer, and nothing is read
// from anything but a regular file.
WholeFile readWholeFile(const QString& path, qint64 maxSize = kMaxWholeFileSize);

// Saves bytes as the whole file at path (through a symbolic link, its target), so that
// readWholeFile reads them back with the same maxSize: more bytes are refused. The bytes
// go to a new file in the same folder, synced to the disk, which is renamed over the old
// one and keeps its permissions: a reader sees the old file or the new one, never a mix,
// even when the program is killed during the save. Only where the folder refuses this
// user a new file (a portable copy in a read-only folder) is a file the user may write
// written in place; that write never leaves the file shorter than the shorter of its old
// and new contents, and a full disk fails it with the file untouched. A write in place
// killed on the way leaves a prefix of the new bytes followed by the old bytes from that
// offset on (the new bytes whole, then the old file's tail, when killed just before the
// old tail is cut off). False on any failure; the old file is then as it was, unless the
// disk failed a write in place after its first byte.
bool saveWholeFile(const QString& path, const QByteArray& bytes,
                   qint64 maxSize = kMaxWholeFileSize);

// The names the new files of a save of path get: path + ".new-" + six letters or digits.
bool isLeftoverOfSave(const QString& fileName, const QString& savedFileName);
// The name of the file that such a new file was for; none for any other name.
std::optional<QString> savedFileNameOf(const QString& fileName);

// Removes the new files that saves of savedPath left beside it when they were killed,
// once they are over a minute old: a younger one may belong to a save in progress by
// another copy of the program sharing the folder.
void removeLeftoversOfSaves(const QString& savedPath);
// The same in a folder, for the saved files whose names isOurs accepts.
void removeLeftoversOfSavesIn(const QString& folder,
                              const std::function<bool(const QString& savedFileName)>& isOurs);

}  // namespace platform
