#include "ini/ini_document.h"

#include "platform/cp932.h"

namespace ini {
namespace {

const QByteArray kCrLf = "\r\n";
const QByteArray kLf = "\n";
const QByteArray kCr = "\r";

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

QStringView unquote(QStringView value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

// Names match without regard to ASCII case only; full-width letters and kana stay exact.
QString foldAsciiCase(QStringView view) {
  QString name = view.toString();
  for (QChar& c : name) {
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  return name;
}

// A line break in a value would start a line of its own and change the file's meaning.
QByteArray encodeLineText(QString text) {
  text.replace(u'\r', u'?').replace(u'\n', u'?');
  return platform::encodeCp932Replacing(text);
}

}  // namespace

IniDocument::IniDocument(const QByteArray& bytes) {
  // Lines that are neither section nor key are kept together as one run of raw bytes,
  // so that a file of millions of them costs little more than its bytes.
  qsizetype runStart = -1;
  qsizetype runEnd = 0;
  QByteArray runBreak;
  const auto endRun = [&] {
    if (runStart < 0) return;
    lines_.push_back(
        Line{bytes.sliced(runStart, runEnd - runStart), runBreak, Kind::Other, {}, {}});
    runStart = -1;
  };
  // CP932 never uses 0x0A or 0x0D inside a character, so lines can be split on raw bytes.
  // A line ends at CRLF, LF, or a CR on its own, as old Mac files have it.
  for (qsizetype start = 0; start < bytes.size();) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    QByteArray lineBreak;
    if (end < bytes.size()) {
      const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
      lineBreak = crlf ? kCrLf : bytes[end] == '\n' ? kLf : kCr;
    }
    const QByteArrayView text(bytes.constData() + start, end - start);
    std::optional<Line> line;
    if (!isPlainLine(text)) line = parseLine(text.toByteArray(), lineBreak);
    if (!line || line->kind == Kind::Other) {
      if (runStart < 0) runStart = start;
      runEnd = end;
      runBreak = lineBreak;
    } else {
      endRun();
      lines_.push_back(std::move(*line));
    }
    start = end + lineBreak.size();
  }
  endRun();
}

// Neither section nor key: no '=' (0x3D is never a second byte) and no '[' first. Most
// lines of a large file are such, and are kept without decoding them.
bool IniDocument::isPlainLine(QByteArrayView text) {
  if (text.contains('=')) return false;
  for (const char byte : text) {
    if (byte != ' ' && byte != '\t') return byte != '[';
  }
  return true;
}

IniDocument::Line IniDocument::parseLine(QByteArray text, QByteArray lineBreak) {
  Line line;
  line.text = std::move(text);
  line.lineBreak = std::move(lineBreak);
  // Decoded before parsing: a second byte can be '[' or ']'.
  const QString decoded = platform::decodeCp932(line.text);
  const QStringView content = trimBlanks(decoded);
  if (content.startsWith(u'[')) {
    // A header without its ']' still opens a section, so the keys below it never
    // count as keys of the section before.
    const qsizetype close = content.indexOf(u']');
    line.kind = Kind::Section;
    line.name =
        foldAsciiCase(trimBlanks(content.sliced(1, (close < 0 ? content.size() : close) - 1)));
  } else if (!content.startsWith(u';')) {
    const qsizetype equals = content.indexOf(u'=');
    if (equals >= 0) {
      line.kind = Kind::Key;
      line.name = foldAsciiCase(trimBlanks(content.first(equals)));
      line.value = unquote(trimBlanks(content.sliced(equals + 1))).toString();
    }
  }
  return line;
}

std::optional<size_t> IniDocument::findSection(const QString& foldedSection) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && lines_[i].name == foldedSection) return i;
  }
  return std::nullopt;
}

std::optional<size_t> IniDocument::findKey(size_t section, const QString& foldedKey) const {
  for (size_t i = section + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i) {
    if (lines_[i].kind == Kind::Key && lines_[i].name == foldedKey) return i;
  }
  return std::nullopt;
}

size_t IniDocument::lastKeyOrHeader(size_t section) const {
  size_t last = section;
  for (size_t i = section + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i) {
    if (lines_[i].kind == Kind::Key) last = i;
  }
  return last;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
  const std::optional<size_t> header = findSection(foldAsciiCase(section));
  if (!header) return std::nullopt;
  const std::optional<size_t> line = findKey(*header, foldAsciiCase(key));
  if (!line) return std::nullopt;
  return lines_[*line].value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
  const QByteArray keyLine = encodeLineText(key) + '=' + encodeLineText(value);
  const std::optional<size_t> header = findSection(foldAsciiCase(section));
  if (!header) {
    insertLine(lines_.size(), '[' + encodeLineText(section) + ']');
    insertLine(lines_.size(), keyLine);
    return;
  }
  const std::optional<size_t> existing = findKey(*header, foldAsciiCase(key));
  if (!existing) {
    insertLine(lastKeyOrHeader(*header) + 1, keyLine);
    return;
  }
  // The key keeps its own spelling and everything up to its '=' (0x3D is never a second byte).
  Line& line = lines_[*existing];
  QByteArray text = line.text.first(line.text.indexOf('=') + 1) + encodeLineText(value);
  QByteArray lineBreak = line.lineBreak.isEmpty() ? kCrLf : std::move(line.lineBreak);
  lines_[*existing] = parseLine(std::move(text), std::move(lineBreak));
}

void IniDocument::insertLine(size_t index, const QByteArray& text) {
  if (index > 0 && lines_[index - 1].lineBreak.isEmpty()) lines_[index - 1].lineBreak = kCrLf;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), parseLine(text, kCrLf));
}

QByteArray IniDocument::bytes() const {
  qsizetype size = 0;
  for (const Line& line : lines_) size += line.text.size() + line.lineBreak.size();
  QByteArray out;
  out.reserve(size);
  for (const Line& line : lines_) out.append(line.text).append(line.lineBreak);
  return out;
}

}  // namespace ini
