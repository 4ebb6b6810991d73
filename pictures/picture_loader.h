#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace pictures {

// Loads the picture at path for a box of the given size, the decoder chosen by the file's
// extension in any case: "jpg" and "jpeg" through libjpeg with DCT scaling to the box,
// "bmp" and "png" through Qt's reader for exactly that format. The box does the
// stretching; the result is at the decoder's size (RGB888 or RGB32, ARGB32_Premultiplied
// when the file has transparency). Anything else, or a file that cannot be decoded,
// throws PictureError.
QImage loadPicture(const QString& path, QSize box);

}  // namespace pictures
