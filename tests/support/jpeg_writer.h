#pragma once

#include <QByteArray>
#include <QImage>

namespace test_pictures {

enum class JpegKind {
  Baseline,
  Progressive,
  Grayscale,
  CmykAdobe,  // Adobe marker, inks stored inverted as Adobe's programs write them
  YcckAdobe,  // the same inks, stored colour-transformed
  CmykPlain,  // no Adobe marker, inks stored as they are
};

// Encodes the picture with libjpeg's own compressor, with as many 60000-byte APP15
// segments before the frame as asked for.
QByteArray encodeJpeg(const QImage& picture, JpegKind kind, int fillerSegments = 0);

// The CMYK inks that the decoder's rule turns back into this colour.
void cmykInks(QRgb colour, unsigned char inks[4]);

// Rewrites the frame size in the first SOF0 marker.
void setFrameSize(QByteArray& jpeg, int width, int height);

}  // namespace test_pictures
