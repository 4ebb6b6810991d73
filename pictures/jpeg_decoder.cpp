#include "pictures/jpeg_decoder.h"

#include <csetjmp>
#include <cstdint>

// jpeglib.h needs FILE and size_t declared first; jerror.h needs jpeglib.h's configuration:
// each in a block of its own, so that sorting the includes keeps them in this order.
#include <jpeglib.h>

#include <jerror.h>

#include "pictures/jpeg_file_source.h"
#include "pictures/picture_error.h"

namespace pictures {

namespace {

constexpr int kScaleDenominator = 8;
constexpr int kLargestScaleNumerator = 16;

int scaledLength(int length, int numerator) {
  return int((std::int64_t(length) * numerator + kScaleDenominator - 1) / kScaleDenominator);
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back into
// runDecode. Only plain C state lives in the frames it skips.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  PictureProblem problem;
  QSize size;  // of a picture too large
};

PictureProblem problemOf(int messageCode) {
  switch (messageCode) {
    case JERR_NO_SOI:
      return PictureProblem::NotAPicture;
    case JERR_OUT_OF_MEMORY:
      return PictureProblem::NoMemory;
    case JERR_FILE_READ:
      return PictureProblem::Unreadable;
    default:
      return PictureProblem::Damaged;
  }
}

[[noreturn]] void failDecode(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  errors->problem = problemOf(errors->base.msg_code);
  std::longjmp(errors->jump, 1);
}

// Warnings that mean pixel data is missing or damaged end the decode; the rest (odd
// JFIF revisions, unknown Adobe transforms, stray bytes between markers) leave the
// picture intact and are ignored.
bool damagesPixels(int messageCode) {
  switch (messageCode) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      return true;
    default:
      return false;
  }
}

void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && damagesPixels(cinfo->err->msg_code)) failDecode(cinfo);
}

struct JpegJob {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  QImage image;
  ~JpegJob() { jpeg_destroy_decompress(&cinfo); }
};

void invertedCmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width) {
  // Adobe's CMYK JPEGs store every ink inverted: 255 means no ink.
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const int k = cmyk[3];
    rgb[0] = uchar(cmyk[0] * k / 255);
    rgb[1] = uchar(cmyk[1] * k / 255);
    rgb[2] = uchar(cmyk[2] * k / 255);
  }
}

void cmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const int k = 255 - cmyk[3];
    rgb[0] = uchar((255 - cmyk[0]) * k / 255);
    rgb[1] = uchar((255 - cmyk[1]) * k / 255);
    rgb[2] = uchar((255 - cmyk[2]) * k / 255);
  }
}

bool refuse(JpegJob& job, PictureProblem problem) {
  job.errors.problem = problem;
  return false;
}

// Between setjmp and the last libjpeg call no object with a destructor may be alive in
// this frame: a jump back must skip nothing but C frames.
bool runDecode(JpegJob& job, std::FILE* file, int boxWidth, int boxHeight) {
  jpeg_decompress_struct* cinfo = &job.cinfo;
  cinfo->err = jpeg_std_error(&job.errors.base);
  job.errors.base.error_exit = failDecode;
  job.errors.base.emit_message = onMessage;
  if (setjmp(job.errors.jump)) return false;

  jpeg_create_decompress(cinfo);
  useFileSource(cinfo, file);
  jpeg_read_header(cinfo, TRUE);

  if (std::int64_t(cinfo->image_width) * cinfo->image_height > kMaxPicturePixels) {
    job.errors.size = QSize(int(cinfo->image_width), int(cinfo->image_height));
    return refuse(job, PictureProblem::TooLarge);
  }

  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  cinfo->scale_num = unsigned(dctScaleNumerator(
      QSize(int(cinfo->image_width), int(cinfo->image_height)), QSize(boxWidth, boxHeight)));
  cinfo->scale_denom = kScaleDenominator;
  jpeg_start_decompress(cinfo);

  job.image = QImage(int(cinfo->output_width), int(cinfo->output_height), QImage::Format_RGB888);
  if (job.image.isNull()) return refuse(job, PictureProblem::NoMemory);

  JSAMPARRAY cmykRow = cmyk ? cinfo->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(cinfo),
                                                       JPOOL_IMAGE, cinfo->output_width * 4, 1)
                            : nullptr;
  while (cinfo->output_scanline < cinfo->output_height) {
    uchar* line = job.image.scanLine(int(cinfo->output_scanline));
    if (!cmyk) {
      JSAMPROW row = line;
      jpeg_read_scanlines(cinfo, &row, 1);
    } else {
      jpeg_read_scanlines(cinfo, cmykRow, 1);
      (cinfo->saw_Adobe_marker ? invertedCmykToRgb : cmykToRgb)(cmykRow[0], line,
                                                                cinfo->output_width);
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

int dctScaleNumerator(QSize image, QSize box) {
  for (int n = 1; n < kLargestScaleNumerator; ++n) {
    if (scaledLength(image.width(), n) >= box.width() &&
        scaledLength(image.height(), n) >= box.height())
      return n;
  }
  return kLargestScaleNumerator;
}

QImage decodeJpeg(std::FILE* file, QSize box) {
  JpegJob job;
  if (!runDecode(job, file, box.width(), box.height()))
    throw DecodeFailure(job.errors.problem, job.errors.size);
  return std::move(job.image);
}

}  // namespace pictures
