#pragma once

// Finding the next web link in the notes, from the end of the current selection.

#include <QString>
#include <optional>

namespace notes {

// Links are handed to the shell through a buffer of this many bytes, terminator included.
inline constexpr qsizetype kLinkBufferBytes = 256;

struct TextRange {
  qsizetype start = 0;
  qsizetype length = 0;
  bool operator==(const TextRange&) const = default;
};

struct LinkSearch {
  // The link found, from "http://" or "https://" to the end of its line; it becomes the
  // selection, so the next search continues after it. None: the selection stays.
  std::optional<TextRange> link;
  // What to open; empty when nothing is to be opened (no link, or one too long).
  QString url;
};

// Searches from the end of the selection, or from the start of the text when nothing
// is selected; whichever of "http://" and "https://" comes first wins. A line ends at a
// line feed or a carriage return, and the last line at the end of the text.
LinkSearch findNextLink(const QString& text, qsizetype selStart, qsizetype selLength);

}  // namespace notes
