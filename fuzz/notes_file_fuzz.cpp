// Reads a notes file's bytes as the dialog does, then saves its text as an edit would and
// reads the file back.
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "notes/notes_file.h"

namespace {

qsizetype lineBreaks(const QByteArray& bytes) {
  return bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n");
}

// One folder for the whole run: every input saves over the same file, as a user would.
const QString& notesPath() {
  static const QTemporaryDir folder;
  static const QString path = notes::notesFilePath(folder.path() + u'/', 1);
  return path;
}

void checkSavedAndReadBack(const QByteArray& bytes) {
  notes::writeNotesFile(notesPath(), bytes);
  fuzzCheck(notes::notesFileHolds(notesPath(), bytes), "the file holds what was saved");
  fuzzCheck(!notes::notesFileHolds(notesPath(), bytes + 'x'), "the file holds nothing else");
  fuzzCheck(notes::readNotesFile(notesPath()).bytes == bytes, "a saved file reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const notes::NotesContent read = notes::notesFromBytes(bytes);
  fuzzCheck(read.bytes == bytes, "the bytes read are kept for an unchanged text");
  fuzzCheck(!read.text.contains(u'\r'), "the box sees every line break as a line feed");
  fuzzCheck(read.text.count(u'\n') == lineBreaks(bytes), "each line break is one line feed");

  // A text that was edited is written with the file's own line breaks, each line ended.
  const QString lines = notes::asLines(read.text);
  const std::optional<QByteArray> written = notes::notesBytes(lines, read.lineBreak);
  const QByteArray replaced = notes::notesBytesReplacing(lines, read.lineBreak);
  fuzzCheck(written.has_value() == notes::charactersWithoutCp932(lines).isEmpty(),
            "a text is refused only for characters without a CP932 form");
  if (written) {
    fuzzCheck(*written == replaced, "replacing changes nothing in a writable text");
    const notes::NotesContent reread = notes::notesFromBytes(*written);
    fuzzCheck(reread.text == lines, "a saved text reads back");
    if (!lines.isEmpty()) fuzzCheck(reread.lineBreak == read.lineBreak, "line breaks are kept");
  }
  checkSavedAndReadBack(bytes);
  checkSavedAndReadBack(replaced);
  return 0;
}
