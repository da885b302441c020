#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace horlane::platform {

enum class PictureError {
    None,
    Unreadable, // missing, not a regular file, or not a picture
    TooLarge,   // reading it would take more memory than the decoder's limit allows
};

struct PictureCorner {
    QImage image; // null unless error is None
    PictureError error = PictureError::Unreadable;
};

// Reads the top-left part of the picture file at path, at most area in picture pixels (the
// whole picture when it is smaller), without decoding more of it than its format needs.
// Only a regular file is read, and opening it never waits (a FIFO or a device is Unreadable).
// The memory a read may take is QImageReader's allocation limit: a sequential JPEG is
// decoded clipped and PNG row by row, so only the rows that can show count; other formats,
// and a progressive JPEG (held whole until its last scan), count as decoded whole.
PictureCorner readPictureCorner(const QString &path, QSize area);

} // namespace horlane::platform
