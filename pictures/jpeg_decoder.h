#pragma once

#include <QImage>
#include <QSize>
#include <cstdio>

namespace pictures {

// Pictures of any format larger than this (width × height) are refused before any pixel
// memory is taken.
inline constexpr long long kMaxPicturePixels = 100'000'000;

// Numerator n of the DCT scale n/8 (n from 1 to 16) that gives the smallest output still
// at least as large as the box in both dimensions; 16 when even that falls short.
int dctScaleNumerator(QSize image, QSize box);

// Decodes a JPEG stream with libjpeg at the scale above, into RGB888. Corrupt or
// truncated data and pictures over kMaxPicturePixels raise DecodeFailure.
QImage decodeJpeg(std::FILE* file, QSize box);

}  // namespace pictures
