#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace ini {

// The lines of an INI file as raw CP932 bytes, with what each one means. Lines that are
// not changed are written back byte for byte, whatever they hold.
class IniDocument {
 public:
  explicit IniDocument(const QByteArray& bytes = {});

  // The value of the first such key in the first such section: blanks around it dropped,
  // then one pair of matching double or single quotes around all of it.
  std::optional<QString> value(const QString& section, const QString& key) const;
  // Replaces that value in place (a rewritten last line gets its CRLF), or adds the key
  // at the end of its section, or the section at the end of the file.
  void setValue(const QString& section, const QString& key, const QString& value);
  QByteArray bytes() const;

 private:
  enum class Kind { Other, Section, Key };
  // A section or key line, or a run of lines that are neither.
  struct Line {
    QByteArray text;       // without its (last) line break
    QByteArray lineBreak;  // "\r\n", "\n", "\r", or empty for an unterminated last line
    Kind kind = Kind::Other;
    QString name;   // section or key name as matched: blanks dropped, ASCII folded
    QString value;  // a key's value, blanks and quotes dropped
  };

  static bool isPlainLine(QByteArrayView text);
  static Line parseLine(QByteArray text, QByteArray lineBreak);
  std::optional<size_t> findSection(const QString& foldedSection) const;
  std::optional<size_t> findKey(size_t section, const QString& foldedKey) const;
  size_t lastKeyOrHeader(size_t section) const;
  void insertLine(size_t index, const QByteArray& text);

  std::vector<Line> lines_;
};

}  // namespace ini
