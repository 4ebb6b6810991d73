/*
 * Finds the next web link in the notes text. firstLinkStart picks the earlier of the two schemes
 * from a starting point, and lineEnd stretches the link to the end of its line. fitsLinkBuffer
 * blanks the url when its CP932 form would overflow the shell's buffer.
 */
#include "notes/link_finder.h"

#include <algorithm>

#include "platform/cp932.h"

using namespace Qt::Literals::StringLiterals;

namespace notes {

namespace {

qsizetype firstLinkStart(const QString& text, qsizetype from) {
  const qsizetype plain = text.indexOf(u"http://"_s, from, Qt::CaseSensitive);
  const qsizetype secure = text.indexOf(u"https://"_s, from, Qt::CaseSensitive);
  // -1 from both searches means no link.
  if (plain < 0) return secure;
  if (secure < 0) return plain;
  return std::min(plain, secure);
}

qsizetype lineEnd(const QString& text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] == u'\n' || text[i] == u'\r') return i;
  }
  return text.size();
}

// The shell gets the link in CP932, so the buffer limit counts those bytes.
bool fitsLinkBuffer(const QString& url) {
  // The limit is strictly less, leaving one byte for the terminator: 255 encoded bytes fit, 256 do
  // not.
  return platform::encodeCp932Replacing(url).size() < kLinkBufferBytes;
}

}  // namespace

LinkSearch findNextLink(const QString& text, qsizetype selStart, qsizetype selLength) {
  // The start is clamped to the text. For example, a selection at 10 of length 5 searches from 15.
  const qsizetype from =
      selLength != 0 ? std::clamp<qsizetype>(selStart + selLength, 0, text.size()) : 0;
  const qsizetype start = firstLinkStart(text, from);
  if (start < 0) return {};
  const TextRange link{start, lineEnd(text, start) - start};
  const QString url = text.mid(link.start, link.length);
  return {link, fitsLinkBuffer(url) ? url : QString()};
}

}  // namespace notes
