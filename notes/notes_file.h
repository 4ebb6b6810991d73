#pragma once

// A switch's notes file: CP932 text read and written whole.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace notes {

// The file name of switch n's notes (1 to 8) in a folder that ends with its separator.
QString notesFilePath(const QString& folder, int switchNumber);

// Gives the data folder each shipped notes file of the shipped files' folder that it does
// not have yet, as a file its user may edit; the user's own files are never replaced.
void seedNotesFiles(const QString& shippedFolder, const QString& dataFolder);

// With platform::cannotOpenMessage as its text.
class FileOpenError : public std::runtime_error {
 public:
  explicit FileOpenError(const QString& path);
};

// With platform::cannotCreateMessage as its text.
class FileCreateError : public std::runtime_error {
 public:
  explicit FileCreateError(const QString& path);
};

enum class LineBreak { CrLf, Lf };

// A notes file as it was read. The bytes are kept so that a text nobody changed goes
// back unchanged, bytes that are not CP932 and every line break included.
struct NotesContent {
  QByteArray bytes;
  QString text;  // every line break as "\n"; bytes that are not CP932 as U+FFFD
  LineBreak lineBreak = LineBreak::CrLf;
};

// A file whose first line break is a bare line feed keeps LF breaks; any other file,
// one without breaks included, is written with CRLF, as the shipped notes are.
NotesContent notesFromBytes(const QByteArray& bytes);

// The text as a list of lines is saved: each line, the last one too, with its break.
// An empty text has no lines.
QString asLines(const QString& text);

// A text from the box in CP932 with the given line breaks; none when some character
// has no CP932 form.
std::optional<QByteArray> notesBytes(const QString& text, LineBreak lineBreak);
// The same with "?" for each character that has no CP932 form.
QByteArray notesBytesReplacing(const QString& text, LineBreak lineBreak);
// The characters of the text that have no CP932 form, each once, in order.
QString charactersWithoutCp932(const QString& text);

// The largest notes file that is read. The box lays out a line whole and does not wrap,
// so a file of one line this long still answers a key within a few tens of milliseconds.
inline constexpr qint64 kLargestNotesFile = 64 * 1024;

// Only a regular file of at most kLargestNotesFile bytes is read; anything else throws
// FileOpenError.
NotesContent readNotesFile(const QString& path);
// Whether the file can be read and holds exactly these bytes.
bool notesFileHolds(const QString& path, const QByteArray& bytes);
// Saves the file whole as platform::saveWholeFile does (a text too large to be read
// again is not saved). Throws FileCreateError.
void writeNotesFile(const QString& path, const QByteArray& bytes);

}  // namespace notes
