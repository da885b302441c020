#include "shell/ClockLineLabel.h"
#include "shell/FrmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using horlane::shell::FrmMain;

// One second of the clock line, drawn by the clock line label against a plain QLabel of the
// same font, size and colours in the same window. Run under callgrind for instruction counts:
//   valgrind --tool=callgrind build/tests/bench_label -callgrind -iterations 60
class BenchLabel : public QObject {
    Q_OBJECT

private slots:
    void nextSecond_data();
    void nextSecond();
};

void BenchLabel::nextSecond_data() {
    QTest::addColumn<bool>("plain");
    QTest::newRow("clock line label") << false;
    QTest::newRow("plain QLabel") << true;
}

void BenchLabel::nextSecond() {
    QFETCH(bool, plain);
    FrmMain window;
    QLabel *label = window.lblDateShow;
    QLabel *twin = nullptr;
    if (plain) {
        twin = new QLabel(window.lblDateShow->parentWidget());
        twin->setGeometry(label->geometry());
        twin->setFont(label->font());
        twin->setPalette(label->palette());
        twin->setAlignment(label->alignment());
        twin->setFrameStyle(label->frameStyle());
        twin->setLineWidth(label->lineWidth());
        label->hide();
        label = twin;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int second = 0;
    auto show = [&](int s) {
        const QString text = QStringLiteral("2000/06/01 09:05:%1").arg(s, 2, 10, QLatin1Char('0'));
        // Each as the clock sets it; the repaint it asks for is drawn by the event loop.
        if (twin)
            twin->setText(text);
        else
            window.lblDateShow->setText(text);
        QCoreApplication::processEvents();
    };
    // A minute first: the glyphs are laid out once, not per second.
    for (int s = 0; s < 60; ++s)
        show(s);
    QBENCHMARK {
        second = (second + 1) % 60;
        show(second);
    }
    QVERIFY(label->text().startsWith(QLatin1String("2000/06/01")));
}

QTEST_MAIN(BenchLabel)
#include "bench_label.moc"
