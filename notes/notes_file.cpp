/*
 * Reads and writes switch notes files in CP932. Reading decodes the bytes to text with line feeds
 * only and records the file's line-break style. Writing turns line feeds back into that style and
 * encodes them, either strictly (notesBytes, nullopt on failure) or with replacement. Files above
 * kLargestNotesFile fail on both read and write. seedNotesFiles copies the shipped files into the
 * data folder without overwriting existing ones.
 */
#include "notes/notes_file.h"

#include <QFile>

#include "platform/cp932.h"
#include "platform/file_messages.h"
#include "platform/switch_count.h"
#include "platform/whole_file.h"

using namespace Qt::Literals::StringLiterals;

namespace notes {

namespace {

// The box would read a lone carriage return as a line break of its own, and "\r\n" as two.
QString withLineFeeds(QString text) {
  // "\r\n" must be collapsed first; otherwise the next step would turn it into "\n\n".
  text.replace(u"\r\n"_s, u"\n"_s);
  text.replace(u'\r', u'\n');
  return text;
}

QString withLineBreaks(const QString& text, LineBreak lineBreak) {
  QString result = withLineFeeds(text);
  // With CrLf, "a\nb" becomes "a\r\nb"; with Lf, the text stays as it is.
  if (lineBreak == LineBreak::CrLf) result.replace(u"\n"_s, u"\r\n"_s);
  return result;
}

// CP932 never uses 0x0A or 0x0D inside a character, so the first of them is a line break.
LineBreak lineBreakOf(const QByteArray& bytes) {
  for (const char byte : bytes) {
    if (byte == '\n') return LineBreak::Lf;
    if (byte == '\r') return LineBreak::CrLf;
  }
  // A file with no line break at all, an empty one included, is treated as CrLf.
  return LineBreak::CrLf;
}

qsizetype characterLength(const QString& text, qsizetype at) {
  // A surrogate pair counts as one character of length 2, so it is checked whole; a lone surrogate
  // counts as length 1.
  return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2
                                                                                             : 1;
}

}  // namespace

FileOpenError::FileOpenError(const QString& path)
    : std::runtime_error(platform::cannotOpenMessage(path).toStdString()) {}

FileCreateError::FileCreateError(const QString& path)
    : std::runtime_error(platform::cannotCreateMessage(path).toStdString()) {}

QString notesFilePath(const QString& folder, int switchNumber) {
  // For example, folder "notes/" and switch 3 give "notes/3.txt"; the folder must already end with
  // a separator.
  return folder + QString::number(switchNumber) + u".txt"_s;
}

void seedNotesFiles(const QString& shippedFolder, const QString& dataFolder) {
  // Files are numbered 1 to platform::kSwitchCount, not from 0.
  for (int n = 1; n <= platform::kSwitchCount; ++n) {
    const QString copy = notesFilePath(dataFolder, n);
    // An existing copy is kept, so the user's edits survive.
    if (QFile::exists(copy)) continue;
    // The shipped file may be read-only; the user's copy is the user's to edit.
    if (QFile::copy(notesFilePath(shippedFolder, n), copy))
      QFile::setPermissions(
          copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
}

NotesContent notesFromBytes(const QByteArray& bytes) {
  return {bytes, withLineFeeds(platform::decodeCp932(bytes)), lineBreakOf(bytes)};
}

QString asLines(const QString& text) {
  // Empty text stays empty, so empty notes write zero bytes.
  return text.isEmpty() || text.endsWith(u'\n') ? text : text + u'\n';
}

std::optional<QByteArray> notesBytes(const QString& text, LineBreak lineBreak) {
  return platform::encodeCp932(withLineBreaks(text, lineBreak));
}

QByteArray notesBytesReplacing(const QString& text, LineBreak lineBreak) {
  return platform::encodeCp932Replacing(withLineBreaks(text, lineBreak));
}

QString charactersWithoutCp932(const QString& text) {
  QString found;
  for (qsizetype i = 0; i < text.size();) {
    const QString character = text.mid(i, characterLength(text, i));
    // Each character that cannot be encoded is listed once, in the order it first appears.
    if (!found.contains(character) && !platform::encodeCp932(character)) found += character;
    i += character.size();
  }
  return found;
}

NotesContent readNotesFile(const QString& path) {
  platform::WholeFile file = platform::readWholeFile(path, kLargestNotesFile);
  // Any state other than Read throws, whether the file is missing, unreadable or too large.
  if (file.state != platform::WholeFile::State::Read) throw FileOpenError(path);
  return notesFromBytes(file.bytes);
}

bool notesFileHolds(const QString& path, const QByteArray& bytes) {
  const platform::WholeFile file = platform::readWholeFile(path, kLargestNotesFile);
  // A file that cannot be read counts as different, so a write is attempted.
  return file.state == platform::WholeFile::State::Read && file.bytes == bytes;
}

void writeNotesFile(const QString& path, const QByteArray& bytes) {
  // saveWholeFile failing becomes FileCreateError, which saveNotes catches.
  if (!platform::saveWholeFile(path, bytes, kLargestNotesFile)) throw FileCreateError(path);
}

}  // namespace notes
