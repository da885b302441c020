#include "platform/PictureFile.h"
#include "shell/FrmMain.h"

#include "Watchdog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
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
    for (int j = 0; j < x.height(); ++j) {
        for (int i = 0; i < x.width(); ++i) {
            if (x.pixel(i, j) != y.pixel(i, j))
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
};

// A picture of the given kind and size in dir.
Written writePicture(const QTemporaryDir &dir, int n, const QString &kind, QSize size,
                     QRandomGenerator &rng) {
    const bool alpha = kind.contains(QLatin1String("alpha"));
    QImage image = pattern(size, rng, alpha);
    const QString path = dir.filePath(QStringLiteral("p%1").arg(n)); // no suffix: by content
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
    "bmp",
    "ppm",
    "tiff",
    "webp",
};

quint32 seed() {
    static const quint32 s = qEnvironmentVariableIsSet("HORLANE_TEST_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("HORLANE_TEST_SEED"))
                                 : QRandomGenerator::system()->generate();
    return s;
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
// (larger and smaller than the area, and the area itself random). HORLANE_TEST_SEED replays a run;
// HORLANE_TEST_RUNS runs longer.
void TestPictureFile::corner_matchesWholeDecode() {
    qInfo("seed %u (set HORLANE_TEST_SEED to replay)", seed());
    QRandomGenerator rng(seed());
    QTemporaryDir dir;
    const int rounds = qEnvironmentVariableIsSet("HORLANE_TEST_RUNS")
                           ? qEnvironmentVariableIntValue("HORLANE_TEST_RUNS")
                           : 120;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (int n = 0; n < rounds; ++n) {
        const QString kind = kKinds[rng.bounded(kKinds.size())];
        if (!readable.contains(kind.split(' ').first().toLatin1()))
            continue; // a plug-in this Qt lacks
        const QSize size(1 + rng.bounded(rng.bounded(4) ? 420 : 40),
                         1 + rng.bounded(rng.bounded(4) ? 260 : 30));
        const QSize area =
            rng.bounded(3) ? kArea : QSize(1 + rng.bounded(300), 1 + rng.bounded(200));
        const Written w = writePicture(dir, n, kind, size, rng);
        QVERIFY2(!w.path.isEmpty(), qPrintable(kind));
        const platform::PictureCorner got = readGuarded(w.path, area);
        const QImage expected = wholeThenCorner(w.path, area);
        QVERIFY2(!expected.isNull(), qPrintable(kind));
        QCOMPARE(got.error, PictureError::None);
        const QString diff = describe(got.image, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1 %2x%3 in %4x%5, round %6: %7")
                                                .arg(kind)
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(area.width())
                                                .arg(area.height())
                                                .arg(n)
                                                .arg(diff)));
    }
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
    QRandomGenerator rng(seed());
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
    QRandomGenerator rng(seed());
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
