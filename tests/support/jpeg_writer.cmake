# JPEG files written with libjpeg's own compressor, for the picture tests and the picture
# benchmark; included by both, so that either builds without the other.
include_guard(GLOBAL)
add_library(pochi_test_jpeg_writer STATIC ${CMAKE_CURRENT_LIST_DIR}/jpeg_writer.cpp)
target_link_libraries(pochi_test_jpeg_writer PUBLIC pochi_own_code Qt6::Gui PRIVATE JPEG::JPEG)
