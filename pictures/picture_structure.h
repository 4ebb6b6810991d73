#pragma once

// Checks of a picture file's own layout, made before any decoder sees it: a decoder takes
// the sizes a header claims on trust and allocates for them before it finds the data
// missing, so a file of a few bytes could cost gigabytes.

#include <QIODevice>

namespace pictures {

// False when a chunk of a PNG claims more bytes than the file has left after it. A file
// that is not a PNG at all, or ends between chunks, is left to the decoder to judge.
// Reads from the device's current position on.
bool pngChunksFitTheFile(QIODevice& file);

// False when an uncompressed bitmap's header claims more rows of pixels than the file
// holds after the offset of its pixel data. A header the decoder would refuse anyway (not
// a bitmap, cut short, zero or negative width, compressed) passes. Reads from the
// device's current position on.
bool bitmapPixelsFitTheFile(QIODevice& file);

}  // namespace pictures
