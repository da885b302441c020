#include "OptionControls.h"
#include "core/ClockApp.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "shell/Layout.h"
#include "skin/SkinController.h"

#include "StartedClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>

#include <memory>

using namespace horlane;
using namespace std::chrono;

// Every caption of every window shows whole in the Japanese font the system has: the one our
// package brings (IPAPGothic), Noto Sans CJK JP alone, or another the system puts in its place.
// ctest runs this once for each font, each alone on a private font configuration, and at
// scales 1 and 2; HORLANE_TEST_FONT names the family that must then draw the Japanese.
//
// A label's text is drawn exactly as that label draws it, by a label of the same settings
// whose contents have the same size but with room all round: any ink in that room is what
// the label cuts off. The ink must also stay clear of every parent's edge and of the controls
// beside it. Ink rather than line boxes: a line box counts the empty space under the last
// line, which the designed labels never had room for in any font.

namespace {

constexpr int kRoom = 40;     // logical pixels round the probe's contents
constexpr int kInkAlpha = 96; // a pixel this opaque or more is seen; fainter edge shading not

struct Fixture : StartedClock {
    Fixture(bool soundDevice = true) : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5}) {
        sound.hasDevice = soundDevice;
        writeSaved({.secondsFlag = QStringLiteral("1")});
        start();
    }
    void pickZone(int i) {
        QComboBox *cbo = ui().cboInternational;
        cbo->setCurrentIndex(i);
        emit cbo->activated(i);
    }
};

// The ink of an image: the smallest rectangle holding every pixel opaque enough to be seen,
// in device pixels; null when there is none.
QRect inkIn(const QImage &image, const QRect &within) {
    int left = within.right() + 1, top = within.bottom() + 1, right = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qAlpha(line[x]) >= kInkAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage blank(QSize logical, qreal dpr) {
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

struct LabelInk {
    QRectF box;                 // in the label's coordinates; empty when the text leaves none
    int differing = 0;          // pixels in the label where our drawing and the label's own differ
    bool linesStandOut = false; // the lines' boxes stand out of the contents
};

// Where a label's text leaves ink, laid out as the label lays it out but not cut off: QLabel
// draws its text with QPainter::drawText into its contents, which clips there; this draws the
// same text into the same rectangle with the same flags, leaving it unclipped, with room all
// round. Inside the label both drawings must be the same, pixel for pixel.
LabelInk inkOf(const QLabel *label) {
    const int m = label->margin();
    QRect contents = label->contentsRect().adjusted(m, m, -m, -m);
    const Qt::Alignment align =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            contents.setLeft(contents.left() + indent);
        if (align & Qt::AlignRight)
            contents.setRight(contents.right() - indent);
        if (align & Qt::AlignTop)
            contents.setTop(contents.top() + indent);
        if (align & Qt::AlignBottom)
            contents.setBottom(contents.bottom() - indent);
    }
    int flags = int(align) | Qt::TextDontClip;
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    if (label->buddy() && label->text().contains(QLatin1Char('&')))
        flags |= Qt::TextShowMnemonic;

    LabelInk ink;
    const QRectF bounds =
        QFontMetricsF(label->font(), label).boundingRect(QRectF(contents), flags, label->text());
    ink.linesStandOut = !QRectF(contents).contains(bounds);

    const qreal dpr = label->devicePixelRatioF();
    const QPoint origin(kRoom, kRoom); // where the label's corner lies in the images
    const QSize size = label->size() + QSize(2 * kRoom, 2 * kRoom);
    QImage ours = blank(size, dpr);
    {
        QPainter p(&ours);
        p.setFont(label->font());
        p.setPen(Qt::black);
        p.drawText(contents.translated(origin), flags, label->text());
    }
    QImage theirs = blank(size, dpr);
    const_cast<QLabel *>(label)->render(&theirs, origin, QRegion(), QWidget::DrawChildren);

    const QPointF corner = QPointF(contents.translated(origin).topLeft()) * dpr;
    const QRect inside(corner.toPoint(), (QSizeF(contents.size()) * dpr).toSize());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink.differing += (qAlpha(ours.pixel(x, y)) >= kInkAlpha) !=
                             (qAlpha(theirs.pixel(x, y)) >= kInkAlpha);
    const QRect device = inkIn(ours, ours.rect());
    if (!device.isNull())
        ink.box = QRectF(QPointF(device.topLeft()) / dpr,
                         QPointF(device.bottomRight() + QPoint(1, 1)) / dpr)
                      .translated(-origin);
    return ink;
}

// The room a button's style leaves for its caption, and what the caption needs, on one line.
QString buttonProblem(const QAbstractButton *b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement contents;
    if (qobject_cast<const QCheckBox *>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(b))
        contents = QStyle::SE_RadioButtonContents;
    else
        contents = QStyle::SE_PushButtonContents;
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    QString shown = b->text();
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // The caption's ink, which is what the button cuts off.
    const int needed = b->fontMetrics().tightBoundingRect(shown).width();
    if (needed <= room.width())
        return {};
    return QStringLiteral("%1: caption %2 px wide in %3 px")
        .arg(b->objectName())
        .arg(needed)
        .arg(room.width());
}

// A label its window cuts off whole on purpose: the clock window's world line below a
// window too short for it.
bool shownAtAll(const QLabel *label) {
    const QWidget *window = label->window();
    QRect visible(label->mapTo(window, QPoint(0, 0)), label->size());
    for (const QWidget *w = label->parentWidget(); w; w = w->parentWidget())
        visible &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return !visible.isEmpty();
}

QString describe(const QRectF &r) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// What is wrong with the captions shown in one window now, one line each.
QStringList problemsIn(QWidget *window) {
    QStringList problems;
    QHash<const QLabel *, QRectF> ink;
    QHash<const QLabel *, bool> lines;
    QList<QLabel *> labels;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty() || !shownAtAll(l))
            continue;
        labels.append(l);
        const LabelInk li = inkOf(l);
        ink.insert(l, li.box);
        lines.insert(l, li.linesStandOut);
        // The drawing here is the label's own where the label shows it.
        if (li.differing > 0)
            problems << QStringLiteral("%1: drawn differently from the label at %2 pixels")
                            .arg(l->objectName())
                            .arg(li.differing);
    }
    for (QLabel *l : std::as_const(labels)) {
        const QRectF mine = ink.value(l);
        if (mine.isEmpty()) {
            problems << l->objectName() + QStringLiteral(": no ink at all");
            continue;
        }
        const QString name = l->objectName();
        if (qEnvironmentVariableIsSet("HORLANE_TEST_SHOW_INK"))
            qInfo().noquote() << name << describe(mine) << "in" << describe(l->contentsRect());
        // drawText cuts at the contents when the lines stand out of them, else the label's
        // edge cuts.
        const QRectF edge = lines.value(l) ? QRectF(l->contentsRect()) : QRectF(l->rect());
        if (!edge.contains(mine))
            problems << QStringLiteral("%1: ink %2 outside %3")
                            .arg(name, describe(mine), describe(edge));
        // Every parent clips too.
        for (QWidget *w = l; w != window; w = w->parentWidget()) {
            QWidget *parent = w->parentWidget();
            const QRectF mapped = mine.translated(QPointF(l->mapTo(parent, QPoint(0, 0))));
            if (!QRectF(parent->rect()).contains(mapped))
                problems << QStringLiteral("%1: ink %2 cut by %3 %4")
                                .arg(name, describe(mapped), parent->objectName(),
                                     describe(parent->rect()));
        }
        // Nothing beside it covers the ink or draws over it.
        const QRectF mineInParent = mine.translated(l->pos());
        for (QObject *o : l->parentWidget()->children()) {
            auto *sibling = qobject_cast<QWidget *>(o);
            if (!sibling || sibling == l || !sibling->isVisibleTo(window) || sibling->isWindow())
                continue;
            QRectF theirs = sibling->geometry();
            auto *other = qobject_cast<QLabel *>(sibling);
            if (other && other->frameWidth() == 0) {
                theirs = ink.value(other);
                if (theirs.isEmpty())
                    continue;
                theirs.translate(other->pos());
            }
            if (mineInParent.intersects(theirs))
                problems << QStringLiteral("%1: ink %2 meets %3 %4")
                                .arg(name, describe(mineInParent), sibling->objectName(),
                                     describe(theirs));
        }
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->isVisibleTo(window) && !b->text().isEmpty() &&
            (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) ||
             qobject_cast<QPushButton *>(b))) {
            const QString p = buttonProblem(b);
            if (!p.isEmpty())
                problems << p;
        }
    }
    return problems;
}

} // namespace

class TestTextFits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captionsShowWhole_data();
    void captionsShowWhole();
};

// The font under test really draws the Japanese, and IPAPGothic is not there to help unless
// it is the one under test.
void TestTextFits::initTestCase() {
    const QString expected = qEnvironmentVariable("HORLANE_TEST_FONT");
    if (expected.isEmpty())
        return; // the system's fonts as they are
    const QString sample = QStringLiteral("詳しい使い方はヘルプを参照してください。");
    QTextLayout layout(sample, QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList drawnBy;
    for (const QGlyphRun &run : layout.glyphRuns())
        drawnBy << run.rawFont().familyName();
    drawnBy.removeDuplicates();
    QVERIFY2(drawnBy.size() == 1 && drawnBy[0].compare(expected, Qt::CaseInsensitive) == 0,
             qPrintable(drawnBy.join(", ") + " (fonts-noto-cjk and fonts-vlgothic come with "
                                             "scripts/install-deps.sh)"));
    if (expected.compare(QStringLiteral("IPAPGothic"), Qt::CaseInsensitive) != 0)
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("IPAPGothic")));
}

void TestTextFits::captionsShowWhole_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("soundDevice");
    QTest::newRow("clock window, every world zone") << "frmMain" << -1 << true;
    QTest::newRow("options 基本設定") << "frmOption" << 0 << true;
    QTest::newRow("options アラーム設定") << "frmOption" << 1 << true;
    QTest::newRow("options サウンド設定, a sound card") << "frmOption" << 2 << true;
    QTest::newRow("options サウンド設定, no sound card") << "frmOption" << 2 << false;
    QTest::newRow("options 地域時計") << "frmOption" << 3 << true;
    QTest::newRow("welcome dialog") << "frmDialog" << -1 << true;
    QTest::newRow("wizard, welcome page") << "frmSkin1" << 0 << true;
    QTest::newRow("wizard, add page") << "frmSkin1" << 1 << true;
    QTest::newRow("wizard, delete page") << "frmSkin1" << 2 << true;
}

void TestTextFits::captionsShowWhole() {
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(bool, soundDevice);
    Fixture f(soundDevice);
    QStringList problems;
    if (window == "frmMain") {
        shell::FrmMain *m = f.main();
        m->show();
        problems << problemsIn(m);
        // Every zone's name on the world line, with the seconds on both lines.
        const int zones = f.ui().cboInternational->count();
        QCOMPARE(zones, 62);
        for (int i = 1; i < zones; ++i) {
            f.pickZone(i);
            QVERIFY(m->lblWhereElse->isVisibleTo(m));
            for (const QString &p : problemsIn(m))
                problems << f.ui().cboInternational->itemText(i) + QStringLiteral(": ") + p;
        }
    } else if (window == "frmOption") {
        shell::FrmOption *o = f.option();
        const OptionControls oc(o);
        f.main()->mnuOptionItem->trigger();
        oc.SSTab1->setCurrentIndex(page);
        QVERIFY(o->isVisible());
        problems << problemsIn(o);
    } else if (window == "frmDialog") {
        auto *dialog = new shell::FrmDialog; // deletes itself when closed
        dialog->show();
        problems << problemsIn(dialog);
        dialog->close();
    } else {
        f.app->skins()->openWizard();
        shell::FrmSkin1 *w = f.app->skins()->wizard();
        QVERIFY(w);
        if (page > 0) {
            (page == 1 ? w->optSkin_0 : w->optSkin_1)->setChecked(true);
            w->cmdNext->click();
        }
        QVERIFY(w->isVisible());
        problems << problemsIn(w);
        w->cmdCancel->click();
    }
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    shell::installUiFont();
    TestTextFits t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_textfits.moc"
