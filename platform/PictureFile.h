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
// The memory a read may take is QImageReader's allocation limit: JPEG is decoded clipped and
// PNG row by row, so only their visible part counts (plus what a progressive JPEG must keep
// of the whole); other formats are decoded whole and cropped at once, so all of it counts.
PictureCorner readPictureCorner(const QString &path, QSize area);

} // namespace horlane::platform
