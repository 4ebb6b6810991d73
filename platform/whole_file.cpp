#include "platform/whole_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <new>
#include <random>

namespace platform {

namespace {

const QString kLeftoverMark = QStringLiteral(".new-");
// A save that has been writing its new file for this long is taken for dead.
constexpr qint64 kLeftoverAgeSeconds = 60;
constexpr int kRandomLength = 6;
constexpr char kRandomCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // close() reports errors of delayed writes (on network file systems among others).
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

bool writeAll(int fd, const QByteArray& bytes, off_t offset) {
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::pwrite(fd, at, static_cast<size_t>(left), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += written;
    offset += written;
    left -= written;
  }
  return true;
}

QString randomSuffix() {
  static thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, int(sizeof kRandomCharacters) - 2);
  QString suffix;
  for (int i = 0; i < kRandomLength; ++i) suffix += QLatin1Char(kRandomCharacters[pick(generator)]);
  return suffix;
}

// Made with 0666 so that the umask decides a new file's permissions, as for any file.
int createNewFile(const QString& finalPath, QString& newPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    newPath = finalPath + kLeftoverMark + randomSuffix();
    const int fd = ::open(nativeName(newPath).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A rename is on the disk only once its folder is.
void syncFolderOf(const QString& path) {
  Descriptor folder(
      ::open(nativeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

QString finalPathOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString target = info.canonicalFilePath();
  return target.isEmpty() ? info.symLinkTarget() : target;
}

enum class ReplaceResult {
  Replaced,
  FolderRefusesNewFile,  // the old file is as it was
  Failed,                // the old file is as it was
};

ReplaceResult replaceWholeFile(const QString& finalPath, const QByteArray& bytes) {
  const QByteArray finalName = nativeName(finalPath);
  struct stat old{};
  const bool exists = ::stat(finalName.constData(), &old) == 0;
  if (!exists && errno != ENOENT) return ReplaceResult::Failed;
  // A rename would replace a read-only file, or a folder or FIFO of that name.
  if (exists && (!S_ISREG(old.st_mode) ||
                 ::faccessat(AT_FDCWD, finalName.constData(), W_OK, AT_EACCESS) != 0))
    return ReplaceResult::Failed;

  removeLeftoversOfSaves(finalPath);
  QString newPath;
  Descriptor file(createNewFile(finalPath, newPath));
  if (!file.valid()) {
    // Any other reason (a name too long for the new file, no room) is no reason to give
    // up the save that never mixes old and new.
    return errno == EACCES || errno == EPERM ? ReplaceResult::FolderRefusesNewFile
                                             : ReplaceResult::Failed;
  }
  const QByteArray newName = nativeName(newPath);
  const bool written = (!exists || ::fchmod(file.get(), old.st_mode & 07777) == 0) &&
                       writeAll(file.get(), bytes, 0) && ::fsync(file.get()) == 0 && file.close();
  if (!written || ::rename(newName.constData(), finalName.constData()) != 0) {
    ::unlink(newName.constData());
    return ReplaceResult::Failed;
  }
  syncFolderOf(finalPath);
  return ReplaceResult::Replaced;
}

// Blocks for every byte the file will hold, so that no write below runs out of room. The
// size stays as it is: a save killed after this leaves no padding behind.
bool reserveRoom(int fd, qsizetype size) {
  if (size == 0) return true;
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
  // A file system without it: the C library's way writes where nothing is yet, past the end.
  return (errno == EOPNOTSUPP || errno == ENOSYS) && ::posix_fallocate(fd, 0, size) == 0;
}

// The order is what keeps the file from ever being shorter than both texts: nothing is
// cut before the new bytes are on the disk.
bool writeInPlace(const QString& finalPath, const QByteArray& bytes) {
  Descriptor file(
      ::open(nativeName(finalPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat old{};
  if (!file.valid() || ::fstat(file.get(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
  if (!reserveRoom(file.get(), bytes.size()) || !writeAll(file.get(), bytes, 0) ||
      ::fsync(file.get()) != 0)
    return false;
  if (old.st_size > bytes.size() &&
      (::ftruncate(file.get(), bytes.size()) != 0 || ::fsync(file.get()) != 0))
    return false;
  return file.close();
}

}  // namespace

std::optional<QString> savedFileNameOf(const QString& fileName) {
  const qsizetype mark = fileName.size() - kRandomLength - kLeftoverMark.size();
  if (mark <= 0 || QStringView(fileName).sliced(mark, kLeftoverMark.size()) != kLeftoverMark)
    return std::nullopt;
  for (const QChar c : QStringView(fileName).sliced(mark + kLeftoverMark.size())) {
    const char16_t u = c.unicode();
    if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')))
      return std::nullopt;
  }
  return fileName.first(mark);
}

bool isLeftoverOfSave(const QString& fileName, const QString& savedFileName) {
  return savedFileNameOf(fileName) == savedFileName;
}

WholeFile readWholeFile(const QString& path, qint64 maxSize) {
  Descriptor file(
      ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) {
    return {errno == ENOENT || errno == ENOTDIR ? WholeFile::State::Missing
                                                : WholeFile::State::Unreadable,
            {}};
  }
  struct stat status{};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return {WholeFile::State::Unreadable, {}};
  if (status.st_size > maxSize) return {WholeFile::State::TooLarge, {}};
  try {
    // The file may grow while it is read: never past the cap.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        if (bytes.size() > maxSize) return {WholeFile::State::TooLarge, {}};
        bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxSize + 1));
      }
      const ssize_t count =
          ::read(file.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
      if (count < 0) {
        if (errno == EINTR) continue;
        return {WholeFile::State::Unreadable, {}};
      }
      if (count == 0) break;
      filled += count;
    }
    if (filled > maxSize) return {WholeFile::State::TooLarge, {}};
    bytes.truncate(filled);
    return {WholeFile::State::Read, std::move(bytes)};
  } catch (const std::bad_alloc&) {
    return {WholeFile::State::Unreadable, {}};
  }
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, qint64 maxSize) {
  if (bytes.size() > maxSize) return false;
  const QString finalPath = finalPathOf(path);
  switch (replaceWholeFile(finalPath, bytes)) {
    case ReplaceResult::Replaced:
      return true;
    case ReplaceResult::FolderRefusesNewFile:
      return writeInPlace(finalPath, bytes);
    case ReplaceResult::Failed:
      return false;
  }
  return false;
}

void removeLeftoversOfSaves(const QString& savedPath) {
  const QFileInfo info(finalPathOf(savedPath));
  removeLeftoversOfSavesIn(
      info.path(), [&](const QString& savedFileName) { return savedFileName == info.fileName(); });
}

void removeLeftoversOfSavesIn(const QString& folderPath,
                              const std::function<bool(const QString& savedFileName)>& isOurs) {
  QDir folder(folderPath);
  const QDateTime deadBefore = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverAgeSeconds);
  // No name filter: its wildcards would read '[' in the file's own name as a pattern.
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const std::optional<QString> saved = savedFileNameOf(name);
    if (!saved || !isOurs(*saved)) continue;
    const QFileInfo leftover(folder.filePath(name));
    if (leftover.lastModified() < deadBefore) folder.remove(name);
  }
}

}  // namespace platform
