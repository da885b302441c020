#include "OptionControls.h"
#include "shell/FrmOption.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>

using namespace horlane;

namespace {

struct Arrow {
    int pixels = 0;     // pixels that stand out from the button face
    int firstWidth = 0; // how many of them the topmost row holds
    int lastWidth = 0;  // and the bottom row
};

// The arrow in one button of a grabbed spinner: the pixels of the button's inside (its edges
// left out) whose grey differs clearly from the face, the colour most of the inside has.
Arrow arrowIn(const QImage &image, const QRect &button, qreal dpr) {
    const int edge = int(std::lround(2 * dpr));
    const QRect inside(QPoint(int(std::lround(button.left() * dpr)) + edge,
                              int(std::lround(button.top() * dpr)) + edge),
                       QPoint(int(std::lround((button.right() + 1) * dpr)) - 1 - edge,
                              int(std::lround((button.bottom() + 1) * dpr)) - 1 - edge));
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    }
    Arrow a;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int row = 0;
        for (int x = inside.left(); x <= inside.right(); ++x)
            row += std::abs(qGray(image.pixel(x, y)) - qGray(face)) > 48;
        // A row different all across is an edge line of the style's, not the arrow.
        if (row == 0 || row == inside.width())
            continue;
        if (a.pixels == 0)
            a.firstWidth = row;
        a.lastWidth = row;
        a.pixels += row;
    }
    return a;
}

} // namespace

// The five small scroll bars beside the alarm's date and time fields show an up and a down
// arrow in every style Qt has here, at both ends of their range too (where an arrow is drawn
// disabled, but still drawn).
class TestSpinnerArrows : public QObject {
    Q_OBJECT
private slots:
    void bothArrows_inEveryStyle_data();
    void bothArrows_inEveryStyle();
};

void TestSpinnerArrows::bothArrows_inEveryStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<int>("value"); // the field's value; -1 leaves it as the window made it
    const QStringList styles = QStyleFactory::keys();
    QVERIFY(styles.contains(QStringLiteral("Windows"), Qt::CaseInsensitive));
    QVERIFY(styles.contains(QStringLiteral("Fusion"), Qt::CaseInsensitive));
    const QList<std::pair<const char *, int>> cases = {
        {"vsbYear", -1}, {"vsbYear", 2100}, {"vsbYear", 2050}, {"vsbMonth", 6},
        {"vsbDate", 31}, {"vsbHour", 12},   {"vsbMinute", 0},  {"vsbMinute", 59}};
    for (const QString &style : styles) {
        for (const auto &[spinner, value] : cases) {
            QTest::addRow("%s %s %d", qPrintable(style), spinner, value)
                << style << QString::fromLatin1(spinner) << value;
        }
    }
}

void TestSpinnerArrows::bothArrows_inEveryStyle() {
    QFETCH(QString, style);
    QFETCH(QString, spinner);
    QFETCH(int, value);
    QApplication::setStyle(QStyleFactory::create(style));
    shell::FrmOption o;
    const OptionControls oc(&o);
    oc.SSTab1->setCurrentIndex(1);
    o.show();
    auto *s = o.findChild<shell::Spinner *>(spinner);
    QVERIFY(s);
    if (value >= 0)
        s->setFieldValue(value);
    QCOMPARE(s->size(), QSize(17, 18));
    QCOMPARE(QApplication::style()->name().toLower(), style.toLower());

    const QImage image = s->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = Qt::Vertical;
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.subControls = QStyle::SC_All;
    const QRect up =
        s->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, s);
    const QRect down =
        s->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, s);
    QVERIFY(up.isValid() && down.isValid());
    QVERIFY(up.bottom() < down.top());

    const Arrow upArrow = arrowIn(image, up, dpr);
    const Arrow downArrow = arrowIn(image, down, dpr);
    const QString seen = QStringLiteral("up %1 px (%2..%3), down %4 px (%5..%6)")
                             .arg(upArrow.pixels)
                             .arg(upArrow.firstWidth)
                             .arg(upArrow.lastWidth)
                             .arg(downArrow.pixels)
                             .arg(downArrow.firstWidth)
                             .arg(downArrow.lastWidth);
    // An arrow of a few pixels at least in each.
    QVERIFY2(upArrow.pixels >= 4 * dpr * dpr, qPrintable(seen));
    QVERIFY2(downArrow.pixels >= 4 * dpr * dpr, qPrintable(seen));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestSpinnerArrows t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_spinnerarrows.moc"
