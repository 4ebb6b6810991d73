// Searches notes for links, from a selection, the way repeated presses of the link button do.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "notes/link_finder.h"
#include "platform/cp932.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool startsLink(const QString& text, qsizetype at) {
  return text.mid(at).startsWith(u"http://"_s) || text.mid(at).startsWith(u"https://"_s);
}

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// One search: the link found is the first from the selection's end, runs to its line's end
// and is opened only when its CP932 form fits the shell's buffer.
void checkSearch(const QString& text, qsizetype selStart, qsizetype selLength,
                 const notes::LinkSearch& found) {
  const qsizetype from =
      selLength != 0 ? std::clamp<qsizetype>(selStart + selLength, 0, text.size()) : 0;
  qsizetype first = -1;
  for (qsizetype i = from; i < text.size() && first < 0; ++i)
    if (startsLink(text, i)) first = i;
  if (!found.link) {
    fuzzCheck(first < 0, "a link after the selection is found");
    fuzzCheck(found.url.isEmpty(), "no link opens nothing");
    return;
  }
  const notes::TextRange link = *found.link;
  fuzzCheck(link.start == first, "the first link after the selection is found");
  fuzzCheck(link.length > 0 && link.start + link.length <= text.size(), "the link is in the text");
  const QString whole = text.mid(link.start, link.length);
  for (const QChar c : whole) fuzzCheck(!isLineBreak(c), "a link stays on its line");
  fuzzCheck(link.start + link.length == text.size() || isLineBreak(text[link.start + link.length]),
            "a link runs to the end of its line");
  const bool fits = platform::encodeCp932Replacing(whole).size() < notes::kLinkBufferBytes;
  fuzzCheck(found.url == (fits ? whole : QString()), "a link is opened whole if it fits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The first four bytes place a selection, which may reach outside the text; the rest is
  // the notes file.
  const qsizetype selStart = std::int8_t(data[0]) * 4 + data[1];
  const qsizetype selLength = std::int8_t(data[2]) * 4 + data[3];
  const QString text = platform::decodeCp932(
      QByteArray(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4)));

  notes::LinkSearch found = notes::findNextLink(text, selStart, selLength);
  checkSearch(text, selStart, selLength, found);
  // Each press goes on after the link the last one selected, so the presses come to an end.
  for (qsizetype presses = 0; found.link; ++presses) {
    fuzzCheck(presses <= text.size(), "repeated searches come to an end");
    const notes::TextRange last = *found.link;
    found = notes::findNextLink(text, last.start, last.length);
    checkSearch(text, last.start, last.length, found);
    if (found.link) fuzzCheck(found.link->start > last.start, "each search goes on past the last");
  }
  return 0;
}
