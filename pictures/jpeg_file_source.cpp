/*
 * Supplies libjpeg's input through a source manager whose callbacks read a stdio stream in blocks
 * of 65536 bytes, into a buffer taken from the decompressor's permanent pool. useFileSource needs
 * cinfo->mem, so it runs after jpeg_create_decompress and before jpeg_read_header. libjpeg then
 * calls fillBuffer each time the buffer runs dry, and skipInputData to step over marker data;
 * skipInputData refills through fillBuffer, so both work on one buffer and one position.
 */
#include "pictures/jpeg_file_source.h"

#include <jerror.h>

namespace pictures {

namespace {

constexpr std::size_t kBlockSize = std::size_t(1) << 16;

// base comes first, so the cinfo->src pointer that libjpeg holds can be cast back to the whole
// struct in sourceOf.
struct FileSource {
  jpeg_source_mgr base;
  std::FILE* file;
  JOCTET* buffer;
};

FileSource* sourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<FileSource*>(cinfo->src); }

void initSource(j_decompress_ptr) {}

boolean fillBuffer(j_decompress_ptr cinfo) {
  FileSource* source = sourceOf(cinfo);
  std::size_t count = std::fread(source->buffer, 1, kBlockSize, source->file);
  if (count == 0 && std::ferror(source->file)) ERREXIT(cinfo, JERR_FILE_READ);
  // At end of file, an end-of-image marker lets the decoder finish instead of asking again. The
  // warning comes first, so onMessage can still end the decode.
  if (count == 0) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = JOCTET(0xFF);
    source->buffer[1] = JOCTET(JPEG_EOI);
    count = 2;
  }
  source->base.next_input_byte = source->buffer;
  source->base.bytes_in_buffer = count;
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *cinfo->src;
  // Refills until the skip ends inside the buffer. Past the end of the file, each refill still
  // yields two bytes, so count keeps falling.
  while (std::size_t(count) > source.bytes_in_buffer) {
    count -= long(source.bytes_in_buffer);
    fillBuffer(cinfo);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= std::size_t(count);
}

void termSource(j_decompress_ptr) {}

}  // namespace

void useFileSource(j_decompress_ptr cinfo, std::FILE* file) {
  auto* source = static_cast<FileSource*>(cinfo->mem->alloc_small(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
  source->buffer = static_cast<JOCTET*>(
      cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBlockSize));
  source->file = file;
  source->base.init_source = initSource;
  source->base.fill_input_buffer = fillBuffer;
  source->base.skip_input_data = skipInputData;
  source->base.resync_to_restart = jpeg_resync_to_restart;
  source->base.term_source = termSource;
  source->base.next_input_byte = nullptr;
  source->base.bytes_in_buffer = 0;
  cinfo->src = &source->base;
}

}  // namespace pictures
