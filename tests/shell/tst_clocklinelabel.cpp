#include "SeededRuns.h"
#include "shell/ClockLineLabel.h"
#include "shell/FrmMain.h"
#include "shell/Layout.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

using namespace horlane;

namespace {

// Two windows side by side, one with the clock window's line label, one with a plain QLabel
// set up the same way; both are read back from the screen, so what a partial repaint left
// behind is what gets compared.
struct Pair {
    QWidget cellsWindow;
    QWidget plainWindow;
    shell::ClockLineLabel *cells = nullptr;
    QLabel *plain = nullptr;
    QRegion painted; // what the line label repainted since the last look

    explicit Pair(const QLabel *model) {
        cells = new shell::ClockLineLabel(&cellsWindow);
        plain = new QLabel(&plainWindow);
        for (QLabel *l : {static_cast<QLabel *>(cells), plain}) {
            l->setGeometry(model->geometry());
            l->setFont(model->font());
            l->setPalette(model->palette());
            l->setFrameStyle(model->frameStyle());
            l->setLineWidth(model->lineWidth());
            l->setAlignment(model->alignment());
        }
        for (QWidget *w : {&cellsWindow, &plainWindow}) {
            w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            w->setFixedSize(model->geometry().right() + 4 + kShifts,
                            model->geometry().bottom() + 4 + kShifts);
        }
        cellsWindow.move(0, 0);
        plainWindow.move(0, 200);
        cells->installEventFilter(new PaintSpy(this, cells));
        home = model->geometry().topLeft();
    }
    // The labels moved right and down by a few pixels, so their glyphs' edges fall on other
    // fractions of a device pixel: at scale 1.25 or 1.75 the fractions repeat every four
    // pixels, at 1.5 every two.
    static constexpr int kShifts = 4;
    QPoint home;
    // How many places differ by a fraction of a device pixel: 4 at scale 1.25, 1 at 2.
    int phases() const {
        const qreal scale = cellsWindow.devicePixelRatio();
        int n = 1;
        while (n < kShifts && std::abs(scale * n - std::round(scale * n)) > 1e-9)
            ++n;
        return n;
    }
    void shift(int by) {
        cells->move(home + QPoint(by, by));
        plain->move(home + QPoint(by, by));
        QApplication::processEvents();
        QApplication::processEvents();
    }
    bool show() {
        cellsWindow.show();
        plainWindow.show();
        return QTest::qWaitForWindowExposed(&cellsWindow) &&
               QTest::qWaitForWindowExposed(&plainWindow);
    }
    void setText(const QString &t) {
        cells->setText(t);
        plain->setText(t);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Every device pixel of the window as the screen holds it. Here the window's backing store
    // is its screen; grabWindow() would read only its logical size of it, the top-left corner.
    static QImage screen(QWidget *w) {
        const QPaintDevice *d = w->backingStore()->paintDevice();
        if (d->devType() != QInternal::Image)
            return QImage();
        // A deep copy: the store's pixels go on changing.
        return static_cast<const QImage *>(d)->copy().convertToFormat(QImage::Format_RGB32);
    }
    static QSize devicePixels(const QWidget *w) { return w->size() * w->devicePixelRatio(); }
    // Both windows read back whole and alike; the first difference is told.
    bool same() const {
        const QImage a = screen(const_cast<QWidget *>(&cellsWindow));
        const QImage b = screen(const_cast<QWidget *>(&plainWindow));
        if (a.size() != devicePixels(&cellsWindow) || b.size() != devicePixels(&plainWindow)) {
            qWarning("read back %dx%d and %dx%d device pixels of windows of %dx%d at scale %g",
                     a.width(), a.height(), b.width(), b.height(), cellsWindow.width(),
                     cellsWindow.height(), cellsWindow.devicePixelRatio());
            return false;
        }
        if (a == b)
            return true;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    qWarning("device pixel %d,%d is %x, a plain label's is %x", x, y, a.pixel(x, y),
                             b.pixel(x, y));
                    return false;
                }
            }
        }
        return false;
    }
    // Both labels repaint part of themselves, as an expose or an overlapping window makes them.
    void repaintPart(const QRect &r) {
        cells->update(r);
        plain->update(r);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    struct PaintSpy : QObject {
        Pair *pair;
        PaintSpy(Pair *p, QObject *parent) : QObject(parent), pair(p) {}
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Paint)
                pair->painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    };
};

QString clockText(int second, bool withSeconds = true) {
    const int s = second % 60, m = second / 60 % 60, h = second / 3600 % 24;
    QString t =
        QStringLiteral("2000/06/01 %1:%2").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
    return withSeconds ? t + QStringLiteral(":%1").arg(s, 2, 10, QChar(u'0')) : t;
}

} // namespace

class TestClockLineLabel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawsWhatAPlainLabelDraws();
    void repaintsOnlyChangedCells();
    void textIsTheLabelsOwn();
    void otherChanges_drawnWhole();
    void everyDigitIntoEveryOther();
    void stripsBesideEveryGlyph();
    void sameAsAPlainLabel_randomSequences();
};

// HORLANE_TEST_FONT names the family the clock lines must be drawn in, when a private font
// configuration offers only that one.
void TestClockLineLabel::initTestCase() {
    shell::installUiFont();
    const QString expected = qEnvironmentVariable("HORLANE_TEST_FONT");
    if (!expected.isEmpty()) {
        shell::FrmMain form;
        QTextLayout layout(QStringLiteral("2000/06/01 09:05:03"), form.lblDateShow->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns())
            QCOMPARE(run.rawFont().familyName(), expected);
    }
}

// Second by second over a minute and an hour's turn, every digit in every place, a switch of
// the seconds on and off, and a width the window changes: always the plain label's pixels.
void TestClockLineLabel::drawsWhatAPlainLabelDraws() {
    shell::FrmMain form;
    Pair pair(form.lblDateShow);
    QVERIFY(pair.show());
    pair.setText(clockText(3600 * 9 + 5 * 60 + 3));
    QVERIFY(pair.cells->drawsByCells());
    QVERIFY(pair.same());

    int checked = 0;
    for (int t = 3600 * 9 + 59 * 60 + 50; t < 3600 * 10 + 10; ++t) {
        pair.setText(clockText(t));
        QVERIFY2(pair.same(), qPrintable(clockText(t)));
        ++checked;
    }
    const QString digits = QStringLiteral("0123456789");
    for (int d = 0; d < 10; ++d) {
        QString t = QStringLiteral("dddd/dd/dd dd:dd:dd");
        for (qsizetype i = 0, k = d; i < t.size(); ++i) {
            if (t[i] == u'd')
                t[i] = digits[k++ % 10];
        }
        pair.setText(t);
        QVERIFY2(pair.same(), qPrintable(t));
        ++checked;
    }
    pair.setText(clockText(3600 * 23 + 59 * 60 + 59, false));
    QVERIFY(pair.same());
    pair.setText(clockText(3600 * 23 + 59 * 60 + 59, true));
    QVERIFY(pair.same());
    for (QLabel *l : {static_cast<QLabel *>(pair.cells), pair.plain})
        l->resize(l->width() - 7, l->height());
    QApplication::processEvents();
    pair.setText(clockText(3600 * 8));
    QVERIFY(pair.same());
    // Too narrow for its line, as when a wider font stands in: the line is cut off at the
    // frame, wherever the cut falls in a glyph.
    const int full = pair.cells->width();
    for (int width = full - 20; width > full / 3; width -= 9) {
        for (QLabel *l : {static_cast<QLabel *>(pair.cells), pair.plain})
            l->resize(width, l->height());
        QApplication::processEvents();
        QVERIFY2(pair.same(), qPrintable(QString::number(width)));
        pair.setText(clockText(3600 * 8 + 61 + width));
        QVERIFY2(pair.same(), qPrintable(QString::number(width)));
        ++checked;
    }
    QVERIFY(checked >= 40);
}

// Every digit of the day and the time turned into every other digit, one cell at a time as the
// seconds turn, with the label at each fraction of a device pixel its place can have: where a
// narrower glyph replaces a wider one, the old one's ink must go.
void TestClockLineLabel::everyDigitIntoEveryOther() {
    shell::FrmMain form;
    Pair pair(form.lblDateShow);
    QVERIFY(pair.show());
    QElapsedTimer took;
    took.start();
    // A walk through all 90 ordered pairs of distinct digits, each once (an Euler circuit).
    QString walk;
    {
        std::array<int, 10> next{};
        QList<int> stack = {0};
        while (!stack.isEmpty()) {
            const int d = stack.last();
            if (next[d] < 10 && next[d] == d)
                ++next[d];
            if (next[d] < 10) {
                stack << next[d]++;
            } else {
                walk.prepend(QChar(u'0' + d));
                stack.removeLast();
            }
        }
    }
    QCOMPARE(walk.size(), 91);
    const QString base = clockText(3600 * 9 + 5 * 60 + 3);
    int steps = 0;
    for (int by = 0; by < pair.phases(); ++by) {
        pair.shift(by);
        // The day's and the time's digits, those that change while the clock runs.
        for (qsizetype i = base.indexOf(u' ') - 2; i < base.size(); ++i) {
            if (!base[i].isDigit())
                continue;
            QString t = base;
            for (QChar d : std::as_const(walk)) {
                t[i] = d;
                pair.setText(t);
                ++steps;
                if (!pair.same())
                    QFAIL(qPrintable(QStringLiteral("%1 moved by %2").arg(t).arg(by)));
            }
        }
    }
    qInfo("%d changes compared in %lld ms", steps, took.elapsed());
}

// Every column and every row of the label repainted alone, after each text, with the label at
// each fraction of a device pixel its place can have. Rounded out to whole device pixels, a
// strip's edge reaches into the glyph beside it, which must then be drawn again.
void TestClockLineLabel::stripsBesideEveryGlyph() {
    shell::FrmMain form;
    Pair pair(form.lblDateShow);
    QVERIFY(pair.show());
    QElapsedTimer took;
    took.start();
    const QStringList texts = {
        QStringLiteral("2000/06/01 09:05:03"), QStringLiteral("8888/88/88 88:88:88"),
        QStringLiteral("7531/97/53 19:75:31"), QStringLiteral("4620/48/26 04:62:04")};
    int strips = 0;
    for (int by = 0; by < pair.phases(); ++by) {
        pair.shift(by);
        for (const QString &t : texts) {
            pair.setText(t);
            QVERIFY(pair.same());
            const QRect all = pair.cells->rect();
            QList<QRect> parts;
            for (int x = 0; x < all.width(); ++x)
                parts << QRect(x, 0, 1, all.height());
            for (int y = 0; y < all.height(); ++y)
                parts << QRect(0, y, all.width(), 1);
            for (const QRect &part : std::as_const(parts)) {
                pair.repaintPart(part);
                ++strips;
                if (!pair.same()) {
                    QFAIL(qPrintable(QStringLiteral("%1 moved by %2: after repainting %3,%4 %5x%6")
                                         .arg(t)
                                         .arg(by)
                                         .arg(part.x())
                                         .arg(part.y())
                                         .arg(part.width())
                                         .arg(part.height())));
                }
            }
        }
    }
    qInfo("%d strips compared in %lld ms", strips, took.elapsed());
}

// A new second repaints its cells and nothing else: not the frame, not the date.
void TestClockLineLabel::repaintsOnlyChangedCells() {
    shell::FrmMain form;
    Pair pair(form.lblDateShow);
    QVERIFY(pair.show());
    pair.setText(clockText(3600 * 9 + 5 * 60 + 3));
    pair.painted = QRegion();
    pair.setText(clockText(3600 * 9 + 5 * 60 + 4));
    const QRect one = pair.painted.boundingRect();
    QVERIFY(!one.isEmpty());
    QVERIFY2(one.width() * 10 < pair.cells->width(), qPrintable(QString::number(one.width())));
    QVERIFY(one.left() > pair.cells->width() / 2);
    QVERIFY(one.height() <= pair.cells->height());

    // A new minute: the last three digits' cells, still well short of the line.
    pair.painted = QRegion();
    pair.setText(clockText(3600 * 9 + 6 * 60));
    QVERIFY(pair.painted.boundingRect().width() * 3 < pair.cells->width());
    QVERIFY(pair.same());
}

void TestClockLineLabel::textIsTheLabelsOwn() {
    shell::FrmMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.lblDateShow->setText(clockText(100));
    form.lblDateShow->setText(clockText(101));
    auto *named = form.findChild<QLabel *>(QStringLiteral("lblDateShow"));
    QVERIFY(named == form.lblDateShow);
    QCOMPARE(named->text(), clockText(101));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(named);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::StaticText);
    QCOMPARE(a->text(QAccessible::Name), clockText(101));
}

// Through the plain label's own setter, or with a text that is not a clock line, it still
// draws what a label draws.
void TestClockLineLabel::otherChanges_drawnWhole() {
    shell::FrmMain form;
    Pair pair(form.lblDateShow);
    QVERIFY(pair.show());
    pair.setText(clockText(10));
    static_cast<QLabel *>(pair.cells)->setText(clockText(11));
    pair.plain->setText(clockText(11));
    QApplication::processEvents();
    QVERIFY(pair.same());
    pair.setText(QStringLiteral("fi ffi 現地時間 →"));
    QVERIFY(pair.same());
    pair.setText(clockText(12));
    QVERIFY(pair.same());
    pair.cells->setEnabled(false);
    pair.plain->setEnabled(false);
    QApplication::processEvents();
    QVERIFY(pair.same());
}

// Random runs of clock texts, as a clock shows them and as it never does: seconds and minutes
// going by, jumps of the clock either way, the seconds switched on and off, any digits in any
// place, texts of other shapes, and parts of the label repainted from outside. After every
// step the screen holds what a plain label would have left there.
void TestClockLineLabel::sameAsAPlainLabel_randomSequences() {
    const SeededRuns run = seededRuns(60);
    const quint64 seed = run.seed;
    const int scripts = run.runs;
    const qreal scale = qApp->devicePixelRatio();
    qInfo("scale %g", scale);
    QRandomGenerator rng = run.generator();
    QElapsedTimer took;
    took.start();
    int steps = 0;
    shell::FrmMain form;
    Pair pair(form.lblDateShow);
    QVERIFY(pair.show());

    for (int script = 0; script < scripts; ++script) {
        const int by = int(rng.bounded(Pair::kShifts));
        pair.shift(by);
        qint64 second = qint64(rng.bounded(24 * 3600)) + qint64(rng.bounded(5000)) * 86400;
        bool withSeconds = rng.bounded(2);
        auto text = [&] {
            const QDate d = QDate(2000, 1, 1).addDays(second / 86400);
            const int s = int(second % 86400);
            QString t = QStringLiteral("%1/%2/%3 %4:%5")
                            .arg(d.year(), 4, 10, QChar(u'0'))
                            .arg(d.month(), 2, 10, QChar(u'0'))
                            .arg(d.day(), 2, 10, QChar(u'0'))
                            .arg(s / 3600, 2, 10, QChar(u'0'))
                            .arg(s / 60 % 60, 2, 10, QChar(u'0'));
            return withSeconds ? t + QStringLiteral(":%1").arg(s % 60, 2, 10, QChar(u'0')) : t;
        };
        QStringList shown;
        for (int step = 0; step < 40; ++step) {
            QString t;
            const quint32 what = rng.bounded(100);
            if (what < 45) {
                second += withSeconds ? 1 : 60;
                t = text();
            } else if (what < 55) { // one digit anything, beside whatever its neighbours are
                t = pair.cells->text();
                QList<qsizetype> digits;
                for (qsizetype i = 0; i < t.size(); ++i) {
                    if (t[i].isDigit())
                        digits << i;
                }
                if (!digits.isEmpty())
                    t[digits[int(rng.bounded(digits.size()))]] = QChar(u'0' + int(rng.bounded(10)));
            } else if (what < 65) {
                const qint64 by = qint64(rng.bounded(1, 4 * 86400));
                second = std::max<qint64>(0, second + (rng.bounded(2) ? by : -by));
                t = text();
            } else if (what < 70) {
                withSeconds = !withSeconds;
                t = text();
            } else if (what < 80) { // every digit anything
                t = text();
                for (QChar &c : t) {
                    if (c.isDigit())
                        c = QChar(u'0' + int(rng.bounded(10)));
                }
            } else if (what < 85) {
                static const QStringList odd = {QString(),
                                                QStringLiteral("2000/06/01"),
                                                QStringLiteral("12:34"),
                                                QStringLiteral("fi ffi 現地時間 →"),
                                                QStringLiteral("2000/06/01  09:05"),
                                                QStringLiteral("99999/99/99 99:99:99")};
                t = odd[int(rng.bounded(odd.size()))];
            } else {
                // A part of the label repainted, from one pixel to all of it, frame included.
                // Half are strips across the label, as the edge of a window moved over it
                // exposes: rounded out to whole device pixels, a strip's edge reaches into the
                // cells beside it.
                const QRect all = pair.cells->rect();
                const int x = int(rng.bounded(all.width())), y = int(rng.bounded(all.height()));
                QRect part(x, y, 1 + int(rng.bounded(all.width() - x)),
                           1 + int(rng.bounded(all.height() - y)));
                if (rng.bounded(2)) {
                    const int across = 1 + int(rng.bounded(3));
                    part = rng.bounded(2) ? QRect(x, 0, across, all.height())
                                          : QRect(0, y, all.width(), across);
                }
                pair.repaintPart(part);
                shown << QStringLiteral("(repaint %1,%2 %3x%4)")
                             .arg(part.x())
                             .arg(part.y())
                             .arg(part.width())
                             .arg(part.height());
            }
            if (what < 85) {
                pair.setText(t);
                shown << t;
            }
            ++steps;
            if (!pair.same()) {
                QFAIL(
                    qPrintable(QStringLiteral("seed %1, script %2, scale %3, moved by %4: after %5")
                                   .arg(seed)
                                   .arg(script)
                                   .arg(scale)
                                   .arg(by)
                                   .arg(shown.join(QStringLiteral(", ")))));
            }
        }
    }
    qInfo("%d steps compared in %lld ms", steps, took.elapsed());
}

QTEST_MAIN(TestClockLineLabel)
#include "tst_clocklinelabel.moc"
