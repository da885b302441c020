#include "PictureFile.h"

#include <QFile>
#include <QImageReader>
#include <QRect>
#include <QSysInfo>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horlane::platform {

namespace {

PictureCorner failed(PictureError e) {
    return {QImage(), e};
}

// Only a regular file, opened so that nothing waits: a FIFO would block in open() until a
// writer came, and a device may never end.
bool openRegularFile(const QString &path, QFile &file) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Looked at first, so a FIFO or a device is not even opened...
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // ...and opened without waiting in case it was swapped for one since; what was opened is
    // what counts. O_NONBLOCK changes nothing for reading a regular file.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

qint64 memoryLimit() {
    const int mb = QImageReader::allocationLimit();
    return mb <= 0 ? std::numeric_limits<qint64>::max() : qint64(mb) * 1024 * 1024;
}

QRect cornerOf(QSize full, QSize area) {
    return QRect(QPoint(0, 0), area.expandedTo(QSize(1, 1))) & QRect(QPoint(0, 0), full);
}

// Whether the file is a progressive JPEG: libjpeg then keeps the whole picture's
// coefficients (1.5 to 6 bytes a pixel) until the last scan, whatever part is decoded. False
// for a sequential one, decoded row by row, or when the header is not understood (the
// decoder then says what is wrong).
bool isProgressiveJpeg(QIODevice &d) {
    const auto u8 = [](char c) { return int(uchar(c)); };
    if (d.peek(2) != QByteArray("\xff\xd8", 2) || !d.seek(2))
        return false;
    char c = 0;
    for (int segments = 0; segments < 4096; ++segments) {
        if (!d.getChar(&c) || u8(c) != 0xff)
            return false;
        do {
            if (!d.getChar(&c))
                return false;
        } while (u8(c) == 0xff);
        const int code = u8(c);
        if (code == 0x01 || (code >= 0xd0 && code <= 0xd8))
            continue; // markers without a length
        if (code == 0xd9 || code == 0xda)
            return false; // no frame header before the data
        // The frame header's marker says how the picture is coded.
        if (code >= 0xc0 && code <= 0xcf && code != 0xc4 && code != 0xc8 && code != 0xcc)
            return code == 0xc2 || code == 0xc6 || code == 0xca || code == 0xce;
        const QByteArray len = d.read(2);
        if (len.size() < 2)
            return false;
        const int length = (u8(len[0]) << 8) | u8(len[1]);
        if (length < 2 || !d.seek(d.pos() + length - 2))
            return false;
    }
    return false;
}

// PNG, row by row: only the rows that can show are kept, and a picture stored in one pass
// is read no further than its last row that can show.

void pngRead(png_structp png, png_bytep data, size_t length) {
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    size_t done = 0;
    while (done < length) {
        const qint64 n = device->read(reinterpret_cast<char *>(data) + done, qint64(length - done));
        if (n <= 0)
            png_error(png, "short file");
        done += size_t(n);
    }
}
[[noreturn]] void pngFail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarn(png_structp, png_const_charp) {}

struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    bool alpha = false;
};

// libpng reports errors by longjmp: the two steps below own nothing that needs destroying.
bool readPngHeader(png_structp png, png_infop info, PngLayout *out) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The memory limit below decides what is too large, not libpng's default dimensions.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &out->width, &out->height, &depth, &colour, nullptr, nullptr, nullptr);
    out->alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Every kind of PNG as 8-bit ARGB32 or RGB32 pixels in memory order.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        if (!out->alpha)
            png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        if (out->alpha)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    }
    out->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(out->width) * 4;
}

// Reads the rows down to the last that can show into rows[y] (full width each); rows further
// down go to scratch. With interlacing every pass but the last runs through all rows to reach
// the next, and rows[y] must hold each row until the last pass; without it, rows[y] may all
// be the same buffer as long as copyOut takes each row away as it comes.
bool readPngRows(png_structp png, const PngLayout &layout, png_uint_32 keep, uchar *const *rows,
                 uchar *scratch, uchar *const *copyOut, size_t shownBytes) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < layout.passes; ++pass) {
        const png_uint_32 last = pass == layout.passes - 1 ? keep : layout.height;
        for (png_uint_32 y = 0; y < last; ++y) {
            png_read_row(png, y < keep ? rows[y] : scratch, nullptr);
            if (copyOut && y < keep)
                std::copy_n(rows[y], shownBytes, copyOut[y]);
        }
    }
    return true;
}

PictureCorner readPngCorner(QFile &file, QSize area) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
    if (!png)
        return failed(PictureError::Unreadable);
    png_infop info = png_create_info_struct(png);
    struct Guard {
        png_structp *png;
        png_infop *info;
        ~Guard() { png_destroy_read_struct(png, *info ? info : nullptr, nullptr); }
    } guard{&png, &info};
    if (!info)
        return failed(PictureError::Unreadable);
    png_set_read_fn(png, &file, pngRead);

    PngLayout layout;
    if (!readPngHeader(png, info, &layout))
        return failed(PictureError::Unreadable);
    const QRect corner = cornerOf(QSize(int(std::min<png_uint_32>(layout.width, INT_MAX)),
                                        int(std::min<png_uint_32>(layout.height, INT_MAX))),
                                  area);
    const auto keep = png_uint_32(corner.height());
    const bool interlaced = layout.passes > 1;
    const qint64 rowBytes = qint64(layout.width) * 4;
    const qint64 rowsHeld = (interlaced ? qint64(keep) : 1) + 1; // and the scratch row
    if (rowBytes * rowsHeld > memoryLimit())
        return failed(PictureError::TooLarge);

    QImage image(corner.size(), layout.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return failed(PictureError::TooLarge);
    std::vector<uchar> buffer(size_t(rowBytes * rowsHeld));
    uchar *scratch = buffer.data() + size_t(rowBytes * (rowsHeld - 1));
    std::vector<uchar *> rows(keep), lines(keep);
    for (png_uint_32 y = 0; y < keep; ++y) {
        rows[y] = interlaced ? buffer.data() + size_t(rowBytes) * y : buffer.data();
        lines[y] = image.scanLine(int(y));
    }
    const size_t shown = size_t(corner.width()) * 4;
    if (!readPngRows(png, layout, keep, rows.data(), scratch, interlaced ? nullptr : lines.data(),
                     shown))
        return failed(PictureError::Unreadable);
    if (interlaced) {
        for (png_uint_32 y = 0; y < keep; ++y)
            std::copy_n(rows[y], shown, lines[y]);
    }
    return {image, PictureError::None};
}

} // namespace

PictureCorner readPictureCorner(const QString &path, QSize area) {
    QFile file;
    if (!openRegularFile(path, file))
        return failed(PictureError::Unreadable);

    // A picture is known by its content, whatever its name ends in.
    if (file.peek(8) == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return readPngCorner(file, area);
    const bool progressive = isProgressiveJpeg(file);
    if (!file.seek(0))
        return failed(PictureError::Unreadable);

    QImageReader reader(&file);
    if (!reader.canRead())
        return failed(PictureError::Unreadable);
    const QSize full = reader.size();
    const bool clipped = full.isValid() && reader.supportsOption(QImageIOHandler::ClipRect);
    if (clipped) {
        // JPEG decodes the rows down to the corner's last and keeps only the corner.
        reader.setClipRect(cornerOf(full, area));
    }
    if (full.isValid() && (!clipped || progressive)) {
        // Decoded whole, then cropped at once: the whole picture must fit the limit. A
        // progressive JPEG is held whole too, as coefficients until its last scan, so it is
        // measured as a whole decode would be.
        const int depth = reader.imageFormat() == QImage::Format_Invalid
                              ? 32
                              : QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        const qint64 bytes = (qint64(full.width()) * depth + 31) / 32 * 4 * full.height();
        if (bytes > memoryLimit())
            return failed(PictureError::TooLarge);
    }
    QImage image = reader.read();
    if (image.isNull())
        return failed(PictureError::Unreadable);
    if (image.width() > area.width() || image.height() > area.height())
        image = image.copy(cornerOf(image.size(), area));
    return {image, PictureError::None};
}

} // namespace horlane::platform
