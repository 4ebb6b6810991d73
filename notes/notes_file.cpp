#include "notes/notes_file.h"


#include "platform/cp932.h"
#include "platform/whole_file.h"

using namespace Qt::Literals::StringLiterals;

namespace notes {

namespace {

std::string message(const QString& text) { return text.toStdString(); }

// The box would read a lone carriage return as a line break of its own, and "\r\n" as two.
QString withLineFeeds(QString text) {
  text.replace(u"\r\n"_s, u"\n"_s);
  text.replace(u'\r', u'\n');
  return text;
}

QString withLineBreaks(const QString& text, LineBreak lineBreak) {
  QString result = withLineFeeds(text);
  if (lineBreak == LineBreak::CrLf) result.replace(u"\n"_s, u"\r\n"_s);
  return result;
}

// CP932 never uses 0x0A or 0x0D inside a character, so the first of them is a line break.
LineBreak lineBreakOf(const QByteArray& bytes) {
  for (const char byte : bytes) {
    if (byte == '\n') return LineBreak::Lf;
    if (byte == '\r') return LineBreak::CrLf;
  }
  return LineBreak::CrLf;
}

qsizetype characterLength(const QString& text, qsizetype at) {
  return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

FileOpenError::FileOpenError(const QString& path)
    : std::runtime_error(message(u"ファイル "_s + path + u" は開けません"_s)) {}

FileCreateError::FileCreateError(const QString& path)
    : std::runtime_error(message(u"ファイル "_s + path + u" を作成できません"_s)) {}

NotesContent notesFromBytes(const QByteArray& bytes) {
  return {bytes, withLineFeeds(platform::decodeCp932(bytes)), lineBreakOf(bytes)};
}

QString asLines(const QString& text) {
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
    if (!found.contains(character) && !platform::encodeCp932(character)) found += character;
    i += character.size();
  }
  return found;
}

NotesContent readNotesFile(const QString& path) {
  platform::WholeFile file = platform::readWholeFile(path, kLargestNotesFile);
  if (file.state != platform::WholeFile::State::Read) throw FileOpenError(path);
  return notesFromBytes(file.bytes);
}

void writeNotesFile(const QString& path, const QByteArray& bytes) {
  switch (platform::replaceWholeFile(path, bytes)) {
    case platform::ReplaceResult::Replaced:
      return;
    case platform::ReplaceResult::NoTemporaryFile:
      // A folder that takes no new file may still let us write the file itself.
      if (platform::writeWholeFileInPlace(path, bytes)) return;
      break;
    case platform::ReplaceResult::Failed:
      break;
  }
  throw FileCreateError(path);
}

}  // namespace notes
