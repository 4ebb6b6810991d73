#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace pictures {

// A libjpeg data source reading from a stdio stream in large blocks. libjpeg-turbo takes
// its fast Huffman path only while a few kilobytes are buffered, which the standard
// 4 KiB source rarely has. A file that ends early yields an end-of-image marker after a
// JWRN_JPEG_EOF warning; a read that fails is the error JERR_FILE_READ. The buffer comes from the
// decompressor's own pool.
void useFileSource(j_decompress_ptr cinfo, std::FILE* file);

}  // namespace pictures
