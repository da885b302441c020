#include "platform/PictureFile.h"
#include "shell/FrmMain.h"

#include "SeededRuns.h"
#include "Watchdog.h"

#include <QApplication>
#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace horlane;
using platform::PictureError;

Q_DECLARE_METATYPE(platform::PictureError)

namespace {

// The part of the clock window a picture can cover: its width, and the world clock's height.
const QSize kArea(180, 78);

platform::PictureCorner readGuarded(const QString &path, QSize area = kArea) {
    Watchdog dog(QStringLiteral("reading ") + path);
    return platform::readPictureCorner(path, area);
}

// The plain way, kept as the reference: the whole picture decoded, then its corner.
QImage wholeThenCorner(const QString &path, QSize area) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage whole = reader.read();
    return whole.copy(QRect(QPoint(0, 0), area) & whole.rect());
}

QString describe(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 against %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // A clear pixel shows nothing, whatever colour it carries.
    const auto shown = [](QRgb c) { return qAlpha(c) == 0 ? 0 : c; };
    for (int j = 0; j < x.height(); ++j) {
        for (int i = 0; i < x.width(); ++i) {
            if (shown(x.pixel(i, j)) != shown(y.pixel(i, j)))
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(i)
                    .arg(j)
                    .arg(x.pixel(i, j), 8, 16, QLatin1Char('0'))
                    .arg(y.pixel(i, j), 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// A picture of smooth colour with some grain and edges, so decoders have work in every
// corner; an alpha channel when asked.
QImage pattern(QSize size, QRandomGenerator &rng, bool alpha) {
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int r0 = rng.bounded(256), g0 = rng.bounded(256), b0 = rng.bounded(256);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = rng.bounded(24);
            const int edge = ((x / 7 + y / 5) % 3) * 40;
            line[x] = qRgba((r0 + x + grain) & 255, (g0 + y + edge) & 255, (b0 + x * y / 16) & 255,
                            alpha ? (x * 5 + y * 3) & 255 : 255);
        }
    }
    return image;
}

// An interlaced PNG, which Qt does not write: through libpng.
bool writeInterlacedPng(const QString &path, const QImage &source) {
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < image.height(); ++y)
                png_write_row(png, image.constScanLine(y));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

struct Written {
    QString path;
    QString kind;
    // For the kinds written sample by sample: the picture the samples stand for, 8 bits a
    // sample rounded to nearest, and whether Qt's own whole decode gives exactly that.
    QImage truth;
    bool qtExact = true;
};

// The PNG kinds Qt's writer never makes, written through libpng sample by sample: transparency
// by a tRNS chunk (palette, grey and colour keys), grey with alpha, 16 bits a sample, any
// interlacing, and gamma and colour-profile chunks, which the corner read must ignore as the
// whole decode does. The expected picture is worked out from the samples: Qt's whole decode
// is exact only up to 8 bits a sample (from 16 it rounds 128 of the 65536 values up, and it
// misplaces the samples of a colour key of 16 bits), so above that only the samples judge.
struct PngKind {
    int colour;
    QList<int> depths;
    bool trns = false;
    bool interlaced = false;
    bool colourChunks = false;
};

const QMap<QString, PngKind> kLibpngKinds = {
    {"png palette trns", {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true}},
    {"png palette trns interlaced", {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true, true}},
    {"png grey trns", {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}},
    {"png colour trns", {PNG_COLOR_TYPE_RGB, {8, 16}, true}},
    {"png grey alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}}},
    {"png grey alpha interlaced", {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false, true}},
    {"png 16 alpha libpng", {PNG_COLOR_TYPE_RGB_ALPHA, {16}}},
    {"png colour chunks", {PNG_COLOR_TYPE_RGB, {8, 16}, false, false, true}},
    {"png alpha colour chunks", {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false, false, true}},
    {"png palette trns colour chunks", {PNG_COLOR_TYPE_PALETTE, {8}, true, false, true}},
};

bool writeLibpng(const QString &path, const PngKind &kind, QSize size, QRandomGenerator &rng,
                 Written *out) {
    QString *detail = &out->kind;
    const int depth = kind.depths[rng.bounded(kind.depths.size())];
    const int top = (1 << depth) - 1;
    const int channels = kind.colour == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : kind.colour == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
    const bool hasAlpha = kind.colour & PNG_COLOR_MASK_ALPHA;
    const int entries = kind.colour == PNG_COLOR_TYPE_PALETTE ? 1 << depth : 0;
    // An alpha of 0 or full is common in real pictures; between, any.
    const auto alphaSample = [&] {
        const int r = rng.bounded(3);
        return r == 0 ? 0 : r == 1 ? top : int(rng.bounded(top + 1));
    };
    // The key colour of a tRNS chunk, which a quarter of the pixels take.
    std::array<int, 3> key{int(rng.bounded(top + 1)), int(rng.bounded(top + 1)),
                           int(rng.bounded(top + 1))};
    std::vector<std::vector<int>> samples(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y) {
        std::vector<int> &row = samples[size_t(y)];
        for (int x = 0; x < size.width(); ++x) {
            const bool keyed = kind.trns && rng.bounded(4) == 0;
            if (entries) {
                row.push_back(keyed ? 0 : int(rng.bounded(entries)));
                continue;
            }
            const int colours = channels - (hasAlpha ? 1 : 0);
            for (int c = 0; c < colours; ++c) {
                // Smooth, so rounding from 16 bits meets every fraction.
                const int smooth = (x * (c + 1) * 97 + y * 31 * (3 - c)) % (top + 1);
                row.push_back(keyed ? key[size_t(c)]
                                    : (smooth + int(rng.bounded(1 + top / 16))) % (top + 1));
            }
            if (hasAlpha)
                row.push_back(alphaSample());
        }
    }

    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    std::vector<png_color> palette(static_cast<size_t>(entries));
    std::vector<png_byte> paletteAlpha;
    QByteArray icc;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), depth,
                     kind.colour, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (entries) {
            for (png_color &c : palette)
                c = {png_byte(rng.bounded(256)), png_byte(rng.bounded(256)),
                     png_byte(rng.bounded(256))};
            png_set_PLTE(png, info, palette.data(), entries);
            // Alpha for the first entries; entry 0, which a quarter of the pixels use, always.
            paletteAlpha.resize(size_t(1 + rng.bounded(entries)));
            for (png_byte &a : paletteAlpha)
                a = png_byte(rng.bounded(3) == 0 ? 0 : rng.bounded(256));
            png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
        } else if (kind.trns) {
            png_color_16 k{};
            k.gray = k.red = png_uint_16(key[0]);
            k.green = png_uint_16(key[1]);
            k.blue = png_uint_16(key[2]);
            png_set_tRNS(png, info, nullptr, 0, &k);
        }
        if (kind.colourChunks) {
            // A gamma of its own, the sRGB chunk (with its gamma and white point), or an
            // embedded profile of a wider space.
            const int which = rng.bounded(3);
            if (which == 0) {
                static const double kGammas[] = {1 / 2.2, 1 / 1.8, 1.0, 0.3};
                png_set_gAMA(png, info, kGammas[rng.bounded(int(std::size(kGammas)))]);
                *detail += QStringLiteral(" gAMA");
            } else if (which == 1) {
                png_set_sRGB_gAMA_and_cHRM(png, info, int(rng.bounded(4)));
                *detail += QStringLiteral(" sRGB");
            } else {
                icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
                png_set_iCCP(png, info, "wide", PNG_COMPRESSION_TYPE_BASE,
                             reinterpret_cast<png_const_bytep>(icc.constData()),
                             png_uint_32(icc.size()));
                *detail += QStringLiteral(" iCCP");
            }
        }
        *detail += QStringLiteral(" depth %1").arg(depth);
        png_write_info(png, info);
        const int passes = png_set_interlace_handling(png);
        std::vector<png_byte> bytes(png_get_rowbytes(png, info));
        for (int pass = 0; pass < passes; ++pass) {
            for (const std::vector<int> &row : samples) {
                std::fill(bytes.begin(), bytes.end(), png_byte(0));
                for (size_t i = 0; i < row.size(); ++i) {
                    if (depth == 16) {
                        bytes[2 * i] = png_byte(row[i] >> 8);
                        bytes[2 * i + 1] = png_byte(row[i]);
                    } else {
                        const size_t bit = i * size_t(depth);
                        bytes[bit / 8] |= png_byte(row[i] << (8 - depth - int(bit % 8)));
                    }
                }
                png_write_row(png, bytes.data());
            }
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);

    const auto to8 = [&](int v) { return depth == 16 ? (v * 255 + 32767) / 65535 : v * 255 / top; };
    QImage truth(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        const std::vector<int> &row = samples[size_t(y)];
        for (int x = 0; x < size.width(); ++x) {
            const int *p = row.data() + size_t(x) * size_t(channels);
            QRgb c = 0;
            if (entries) {
                const png_color &e = palette[size_t(*p)];
                const int a = size_t(*p) < paletteAlpha.size() ? paletteAlpha[size_t(*p)] : 255;
                c = qRgba(e.red, e.green, e.blue, a);
            } else if (channels <= 2) {
                const bool clear = kind.trns && p[0] == key[0];
                c = qRgba(to8(p[0]), to8(p[0]), to8(p[0]), hasAlpha ? to8(p[1]) : clear ? 0 : 255);
            } else {
                const bool clear = kind.trns && p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
                c = qRgba(to8(p[0]), to8(p[1]), to8(p[2]), hasAlpha ? to8(p[3]) : clear ? 0 : 255);
            }
            truth.setPixel(x, y, c);
        }
    }
    out->truth = truth;
    out->qtExact = depth <= 8;
    return ok;
}

// A picture of the given kind and size in dir.
Written writePicture(const QTemporaryDir &dir, int n, const QString &kind, QSize size,
                     QRandomGenerator &rng) {
    const QString path = dir.filePath(QStringLiteral("p%1").arg(n)); // no suffix: by content
    if (kLibpngKinds.contains(kind)) {
        Written w{path, kind};
        if (!writeLibpng(path, kLibpngKinds[kind], size, rng, &w))
            w.path.clear();
        return w;
    }
    const bool alpha = kind.contains(QLatin1String("alpha"));
    QImage image = pattern(size, rng, alpha);
    QImageWriter w(path);
    if (kind.startsWith(QLatin1String("jpeg"))) {
        w.setFormat("jpeg");
        w.setQuality(40 + rng.bounded(60));
        w.setProgressiveScanWrite(kind == QLatin1String("jpeg progressive"));
        w.setOptimizedWrite(rng.bounded(2));
        if (kind == QLatin1String("jpeg grey"))
            image = image.convertToFormat(QImage::Format_Grayscale8);
    } else if (kind == QLatin1String("png interlaced") ||
               kind == QLatin1String("png interlaced alpha")) {
        return {writeInterlacedPng(path, image) ? path : QString(), kind};
    } else if (kind.startsWith(QLatin1String("png"))) {
        w.setFormat("png");
        if (kind == QLatin1String("png palette"))
            image = image.convertToFormat(QImage::Format_Indexed8);
        else if (kind == QLatin1String("png grey"))
            image = image.convertToFormat(QImage::Format_Grayscale8);
        else if (kind == QLatin1String("png grey 16"))
            image = image.convertToFormat(QImage::Format_Grayscale16);
        else if (kind == QLatin1String("png 16 alpha"))
            image = image.convertToFormat(QImage::Format_RGBA64);
        else if (kind == QLatin1String("png mono"))
            image = image.convertToFormat(QImage::Format_Mono);
    } else {
        w.setFormat(kind.split(QLatin1Char(' ')).first().toLatin1());
    }
    return {w.write(image) ? path : QString(), kind};
}

const QStringList kKinds = {
    "jpeg",
    "jpeg progressive",
    "jpeg grey",
    "png",
    "png alpha",
    "png palette",
    "png grey",
    "png grey 16",
    "png 16 alpha",
    "png mono",
    "png interlaced",
    "png interlaced alpha",
    "png palette trns",
    "png palette trns interlaced",
    "png grey trns",
    "png colour trns",
    "png grey alpha",
    "png grey alpha interlaced",
    "png 16 alpha libpng",
    "png colour chunks",
    "png alpha colour chunks",
    "png palette trns colour chunks",
    "bmp",
    "ppm",
    "tiff",
    "webp",
};

// One seed for the whole run, printed once; the comparison's rounds are its run count.
const SeededRuns &seeded() {
    static const SeededRuns r = seededRuns(120);
    return r;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    void init() { m_limit = QImageReader::allocationLimit(); }
    void cleanup() { QImageReader::setAllocationLimit(m_limit); }

    void onlyRegularFiles_neverWaiting_data();
    void onlyRegularFiles_neverWaiting();
    void corner_matchesWholeDecode();
    void tooLarge_onlyWhatMustBeHeldCounts_data();
    void tooLarge_onlyWhatMustBeHeldCounts();
    void shownOnTheClock_sameAsWholePicture_atScale2();

private:
    int m_limit = 0;
};

void TestPictureFile::onlyRegularFiles_neverWaiting_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PictureError>("error");
    QTest::newRow("a picture") << "picture" << PictureError::None;
    QTest::newRow("a link to a picture") << "link to picture" << PictureError::None;
    QTest::newRow("a FIFO nobody writes") << "fifo" << PictureError::Unreadable;
    QTest::newRow("a link to a FIFO") << "link to fifo" << PictureError::Unreadable;
    QTest::newRow("a FIFO held open by a writer") << "fifo with writer" << PictureError::Unreadable;
    QTest::newRow("a device that never ends") << "/dev/zero" << PictureError::Unreadable;
    QTest::newRow("a terminal-like device") << "/dev/null" << PictureError::Unreadable;
    QTest::newRow("a folder") << "folder" << PictureError::Unreadable;
    QTest::newRow("missing") << "missing" << PictureError::Unreadable;
    QTest::newRow("empty file") << "empty" << PictureError::Unreadable;
    QTest::newRow("text") << "text" << PictureError::Unreadable;
}

void TestPictureFile::onlyRegularFiles_neverWaiting() {
    QFETCH(QString, kind);
    QFETCH(PictureError, error);
    QTemporaryDir dir;
    const QString picture = dir.filePath("sky.png");
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(picture));
    const QString fifo = dir.filePath("pipe.jpg");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    QString path = dir.filePath(kind);
    int writer = -1;
    if (kind == "picture") {
        path = picture;
    } else if (kind == "fifo") {
        path = fifo;
    } else if (kind == "link to picture" || kind == "link to fifo") {
        QVERIFY(QFile::link(kind.endsWith("picture") ? picture : fifo, path));
    } else if (kind == "fifo with writer") {
        path = fifo;
        // A reader end first, so the writer's open does not wait either.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        ::close(reader);
        QVERIFY(writer >= 0);
    } else if (kind.startsWith('/')) {
        path = kind;
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("folder"));
    } else if (kind == "empty" || kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == "text")
            f.write("not a picture\n");
    }
    const platform::PictureCorner got = readGuarded(path);
    if (writer >= 0)
        ::close(writer);
    QCOMPARE(got.error, error);
    QCOMPARE(got.image.isNull(), error != PictureError::None);
    if (error == PictureError::None)
        QCOMPARE(got.image.pixelColor(5, 5), QColor(Qt::blue));
}

// The corner read against the whole picture decoded and cut, over random kinds and sizes
// (larger and smaller than the area, and the area itself random). Some rounds read large
// pictures under a memory limit of 1 MB: a picture decoded whole is refused exactly when
// the whole would take more, a PNG when the rows it must hold would, a sequential JPEG never;
// what is read is the same as without the limit. HORLANE_TEST_SEED replays a run;
// HORLANE_TEST_RUNS runs longer.
void TestPictureFile::corner_matchesWholeDecode() {
    QRandomGenerator rng = seeded().generator();
    QTemporaryDir dir;
    const int rounds = seeded().runs;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    int refused = 0;
    for (int n = 0; n < rounds; ++n) {
        const QString kind = kKinds[rng.bounded(kKinds.size())];
        if (!readable.contains(kind.split(' ').first().toLatin1()))
            continue; // a plug-in this Qt lacks
        // Under the limit, PNGs are wide enough that holding every row that can show would
        // pass 1 MB, and the others straddle it.
        const bool limited = rng.bounded(8) == 0;
        const bool png = kind.startsWith(QLatin1String("png"));
        const QSize size = limited && png ? QSize(3400 + rng.bounded(1000), 80 + rng.bounded(40))
                           : limited      ? QSize(500 + rng.bounded(2600), 60 + rng.bounded(100))
                                          : QSize(1 + rng.bounded(rng.bounded(4) ? 420 : 40),
                                                  1 + rng.bounded(rng.bounded(4) ? 260 : 30));
        const QSize area =
            rng.bounded(3) ? kArea : QSize(1 + rng.bounded(300), 1 + rng.bounded(200));
        const int limitMb = limited ? 1 : 0;
        const Written w = writePicture(dir, n, kind, size, rng);
        QVERIFY2(!w.path.isEmpty(), qPrintable(kind));
        const QString where =
            QStringLiteral("%1 %2x%3 in %4x%5, round %6%7")
                .arg(w.kind)
                .arg(size.width())
                .arg(size.height())
                .arg(area.width())
                .arg(area.height())
                .arg(n)
                .arg(limited ? QStringLiteral(", limit %1 MB").arg(limitMb) : QString());
        if (limited)
            QImageReader::setAllocationLimit(limitMb);
        const platform::PictureCorner got = readGuarded(w.path, area);
        QImageReader::setAllocationLimit(m_limit);
        const QImage whole = wholeThenCorner(w.path, area);
        QVERIFY2(!whole.isNull(), qPrintable(where));
        QImage expected = whole;
        if (!w.truth.isNull()) {
            expected = w.truth.copy(QRect(QPoint(0, 0), area) & w.truth.rect());
            if (w.qtExact) {
                const QString qtDiff = describe(whole, expected);
                QVERIFY2(qtDiff.isEmpty(),
                         qPrintable(where + QStringLiteral(", Qt's whole decode: ") + qtDiff));
            }
        }
        if (limited) {
            const qint64 limit = qint64(limitMb) * 1024 * 1024;
            const qint64 rowBytes = qint64(size.width()) * 4;
            const bool interlaced = kind.contains(QLatin1String("interlaced"));
            bool over = false;
            if (png) {
                // The rows that can show when interlaced, else one, and one to read into.
                const qint64 rows = (interlaced ? std::min(size.height(), area.height()) : 1) + 1;
                over = rows * rowBytes > limit;
            } else if (kind != QLatin1String("jpeg") && kind != QLatin1String("jpeg grey")) {
                QImageReader whole(w.path);
                over = whole.read().sizeInBytes() > limit;
            }
            refused += over;
            QVERIFY2(got.error == (over ? PictureError::TooLarge : PictureError::None),
                     qPrintable(QStringLiteral("%1: %2 where %3 was expected")
                                    .arg(where)
                                    .arg(int(got.error))
                                    .arg(over ? "too large" : "read")));
            if (over)
                continue;
        }
        QVERIFY2(got.error == PictureError::None, qPrintable(where));
        const QString diff = describe(got.image, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(where + QStringLiteral(": ") + diff));
    }
    qInfo("%d of %d rounds refused as too large", refused, rounds);
}

void TestPictureFile::tooLarge_onlyWhatMustBeHeldCounts_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PictureError>("error");
    // Under a 1 MB limit: 4 bytes a pixel decoded whole is 1 MB at 512 x 512, so each
    // picture of 1200 x 1000 here would be refused if it were decoded whole.
    QTest::newRow("bmp decoded whole, over") << "bmp" << QSize(600, 600) << PictureError::TooLarge;
    QTest::newRow("bmp decoded whole, under") << "bmp" << QSize(400, 400) << PictureError::None;
    QTest::newRow("jpeg, only the corner decoded")
        << "jpeg" << QSize(1200, 1000) << PictureError::None;
    // A progressive JPEG is held whole until its last scan: it counts as decoded whole.
    QTest::newRow("progressive jpeg, over")
        << "jpeg progressive" << QSize(1000, 800) << PictureError::TooLarge;
    QTest::newRow("progressive jpeg, under")
        << "jpeg progressive" << QSize(400, 300) << PictureError::None;
    QTest::newRow("png, row by row") << "png" << QSize(1200, 1000) << PictureError::None;
    QTest::newRow("png, rows too wide") << "png" << QSize(140000, 2) << PictureError::TooLarge;
    // An interlaced one keeps every row that can show, whole.
    QTest::newRow("interlaced png, over")
        << "png interlaced" << QSize(4000, 100) << PictureError::TooLarge;
    QTest::newRow("interlaced png, under")
        << "png interlaced" << QSize(2000, 100) << PictureError::None;
}

void TestPictureFile::tooLarge_onlyWhatMustBeHeldCounts() {
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(PictureError, error);
    QTemporaryDir dir;
    QRandomGenerator rng = seeded().generator();
    const Written w = writePicture(dir, 0, kind, size, rng);
    QVERIFY(!w.path.isEmpty());
    QImageReader::setAllocationLimit(1);
    const platform::PictureCorner got = readGuarded(w.path);
    QCOMPARE(got.error, error);
    if (error == PictureError::None) {
        QCOMPARE(got.image.size(), kArea.boundedTo(size));
        QImageReader::setAllocationLimit(m_limit);
        QVERIFY(describe(got.image, wholeThenCorner(w.path, kArea)).isEmpty());
    }
}

// On the clock window at scale factor 2, the corner looks exactly like the whole picture.
void TestPictureFile::shownOnTheClock_sameAsWholePicture_atScale2() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    QTemporaryDir dir;
    QRandomGenerator rng = seeded().generator();
    for (const QString kind : {"jpeg", "png", "png interlaced alpha"}) {
        const Written w = writePicture(dir, 0, kind, QSize(900, 500), rng);
        QVERIFY(!w.path.isEmpty());
        shell::FrmMain clock;
        clock.setWidthTwips(2700);
        clock.setHeightTwips(1165);
        clock.show();
        QImageReader reader(w.path);
        QImage whole = reader.read();
        whole.setDevicePixelRatio(1.0);
        clock.setPicture(QPixmap::fromImage(whole));
        const QImage expected = clock.grab().toImage();
        platform::PictureCorner got = readGuarded(w.path, clock.size());
        QCOMPARE(got.error, PictureError::None);
        got.image.setDevicePixelRatio(1.0);
        clock.setPicture(QPixmap::fromImage(got.image));
        const QImage shown = clock.grab().toImage();
        QCOMPARE(shown.size(), QSize(360, 156));
        const QString diff = describe(shown, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(kind + ": " + diff));
    }
}

int main(int argc, char **argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPictureFile t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_picturefile.moc"
