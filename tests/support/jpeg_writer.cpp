/*
 * Builds JPEG test files in memory with libjpeg. The picture is converted to 32-bit RGB, and each
 * row is turned into gray, RGB or CMYK samples by kind. Optional APP15 filler segments push the
 * frame further into the file, and setFrameSize patches the stored dimensions in place.
 */
#include "tests/support/jpeg_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace test_pictures {

void cmykInks(QRgb colour, unsigned char inks[4]) {
  // K is what the brightest channel lacks of 255, and each ink is its channel's shortfall against
  // the brightest; e.g. (200, 100, 0) gives C 0, M 255-100*255/200 = 128, Y 255, K 55.
  const int brightest = std::max({qRed(colour), qGreen(colour), qBlue(colour)});
  const int k = 255 - brightest;
  // Pure black would divide by zero here, so it gets no C, M or Y, only K 255.
  const auto ink = [&](int value) { return brightest == 0 ? 0 : 255 - value * 255 / brightest; };
  inks[0] = static_cast<unsigned char>(ink(qRed(colour)));
  inks[1] = static_cast<unsigned char>(ink(qGreen(colour)));
  inks[2] = static_cast<unsigned char>(ink(qBlue(colour)));
  inks[3] = static_cast<unsigned char>(k);
}

QByteArray encodeJpeg(const QImage& picture, JpegKind kind, int fillerSegments) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);

  cinfo.image_width = JDIMENSION(rgb.width());
  cinfo.image_height = JDIMENSION(rgb.height());
  const bool cmyk =
      kind == JpegKind::CmykAdobe || kind == JpegKind::YcckAdobe || kind == JpegKind::CmykPlain;
  const bool inverted = kind == JpegKind::CmykAdobe || kind == JpegKind::YcckAdobe;
  if (kind == JpegKind::Grayscale) {
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
  } else if (cmyk) {
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
  } else {
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
  }
  // jpeg_set_defaults chooses its settings from in_color_space, so that must be set first; the
  // calls after it override single settings.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (kind == JpegKind::YcckAdobe) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  if (kind == JpegKind::CmykPlain) cinfo.write_Adobe_marker = FALSE;
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Each 60000-byte payload stays under what a marker's 16-bit length field can hold.
  const std::vector<JOCTET> filler(60000, 0x55);
  for (int i = 0; i < fillerSegments; ++i)
    jpeg_write_marker(&cinfo, JPEG_APP0 + 15, filler.data(), unsigned(filler.size()));

  std::vector<JSAMPLE> row(std::size_t(rgb.width()) * cinfo.input_components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(cinfo.next_scanline)));
    for (int x = 0; x < rgb.width(); ++x) {
      JSAMPLE* out = &row[std::size_t(x) * cinfo.input_components];
      if (kind == JpegKind::Grayscale) {
        out[0] = JSAMPLE(qGray(pixels[x]));
      } else if (cmyk) {
        cmykInks(pixels[x], out);
        if (inverted)
          for (int i = 0; i < 4; ++i) out[i] = JSAMPLE(255 - out[i]);
      } else {
        out[0] = JSAMPLE(qRed(pixels[x]));
        out[1] = JSAMPLE(qGreen(pixels[x]));
        out[2] = JSAMPLE(qBlue(pixels[x]));
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // jpeg_mem_dest allocated the output with malloc and set size at finish, so it is copied out and
  // then freed.
  QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return bytes;
}

void setFrameSize(QByteArray& jpeg, int width, int height) {
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  Q_ASSERT(sof >= 0);
  // FF C0, length (2), precision (1), height (2), width (2), all big-endian.
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height & 0xFF);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width & 0xFF);
}

}  // namespace test_pictures
