// The program's message boxes on a small screen, as the real QtMessageBoxes shows them: a
// text of any length leaves the box on the screen with its buttons, and every line of the
// text can still be read. Run at scale 1 and again at scale 2 (see CMakeLists.txt).
#include "platform/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

using namespace horlane::platform;

namespace {

// The screen the tests run on, in device pixels: a small laptop's.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 600;

struct Seen {
    bool found = false;
    QRect screen;                    // available geometry
    QRect frame;                     // the box with its window frame
    QList<QRect> buttons;            // on the screen
    QString text;                    // the whole text the box holds
    bool scrolls = false;            // the text sits in a scroll area
    bool everyLineReachable = false; // scrolled to its end, the last line shows
    bool labelInBox = false;         // the text label sits in the box itself
    QString focus;                   // what holds the keyboard
};

// What the box shows once it is up; then its first button is clicked.
Seen look() {
    Seen s;
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return s;
    // Let the box settle its size, as it does at the first layout request; a window system
    // asks again later (a new font, a move to another screen), which changes nothing.
    QApplication::processEvents();
    QApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
    QApplication::processEvents();
    s.found = true;
    if (QWidget *f = box->focusWidget())
        s.focus = QString::fromLatin1(f->metaObject()->className());
    s.screen = box->screen()->availableGeometry();
    s.frame = box->frameGeometry();
    for (QAbstractButton *b : box->buttons())
        s.buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (label) {
        s.text = label->text();
        s.labelInBox = label->parentWidget() == box;
        // The label is tall enough for its whole text at its width.
        const bool wholeText = label->height() >= label->heightForWidth(label->width());
        QScrollArea *area = nullptr;
        for (QWidget *w = label->parentWidget(); w && w != box; w = w->parentWidget()) {
            if (auto *a = qobject_cast<QScrollArea *>(w))
                area = a;
        }
        s.scrolls = area != nullptr;
        if (area) {
            QScrollBar *bar = area->verticalScrollBar();
            bar->setValue(bar->maximum());
            const QRect inView(label->mapTo(area->viewport(), QPoint(0, 0)), label->size());
            s.everyLineReachable = wholeText && inView.bottom() <= area->viewport()->height() &&
                                   label->minimumSizeHint().width() <= area->viewport()->width() &&
                                   area->isVisible();
            bar->setValue(0);
        } else {
            s.everyLineReachable =
                wholeText && QRect(QPoint(0, 0), box->size())
                                 .contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
        }
    }
    QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
    return s;
}

int showBox(const QString &text, BoxIcon icon, BoxButtons buttons, Seen *seen) {
    QTimer::singleShot(0, [seen] { *seen = look(); });
    QtMessageBoxes boxes;
    return boxes.show(nullptr, text, QStringLiteral(u"ひとことメッセージ"), icon, buttons);
}

} // namespace

class TestMessageBoxFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QRect screen = QApplication::primaryScreen()->geometry();
        const qreal dpr = QApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(screen.size() * dpr, QSize(kScreenWidth, kScreenHeight));
    }

    void longText_boxFitsTheScreen_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<BoxButtons>("buttons");
        QTest::newRow("one long word") << QString(20000, QChar(u'あ')) << BoxButtons::Ok;
        QTest::newRow("many words") << QStringLiteral("wake up ").repeated(2500) << BoxButtons::Ok;
        QTest::newRow("Japanese sentences")
            << QStringLiteral(u"会議の資料を印刷して持っていくこと。").repeated(400)
            << BoxButtons::Ok;
        QTest::newRow("question") << QStringLiteral("really? ").repeated(3000) << BoxButtons::YesNo;
    }

    void longText_boxFitsTheScreen() {
        QFETCH(QString, message);
        QFETCH(BoxButtons, buttons);
        const QString text = QStringLiteral(u"【2000/6/1 9:5】\r\n\r\n") + message;
        Seen seen;
        const int answer = showBox(text, BoxIcon::Information, buttons, &seen);
        QVERIFY(seen.found);
        QCOMPARE(answer, buttons == BoxButtons::YesNo ? int(AnswerYes) : int(AnswerOk));
        QVERIFY2(seen.screen.contains(seen.frame),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(seen.frame.x())
                                .arg(seen.frame.y())
                                .arg(seen.frame.width())
                                .arg(seen.frame.height())
                                .arg(seen.screen.width())
                                .arg(seen.screen.height())));
        QVERIFY(!seen.buttons.isEmpty());
        for (const QRect &b : std::as_const(seen.buttons))
            QVERIFY(seen.screen.contains(b));
        QCOMPARE(seen.focus, QStringLiteral("QPushButton")); // Enter answers it at once
        QCOMPARE(seen.text, text);
        QVERIFY(seen.scrolls);
        QVERIFY(seen.everyLineReachable);
    }

    // A text that fits is laid out as QMessageBox lays it out, with nothing added.
    void shortText_asBefore_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("alarm") << QStringLiteral(u"【2000/6/1 9:5】\r\n\r\nwake up");
        QTest::newRow("a few lines")
            << QStringLiteral(u"【2000/6/1 9:5】\r\n\r\n") +
                   QStringLiteral(u"会議の資料を印刷して持っていくこと。").repeated(3);
        QTest::newRow("box of the editor") << QStringLiteral(u"メッセージフィールドの値が空です");
    }

    void shortText_asBefore() {
        QFETCH(QString, text);
        Seen seen;
        showBox(text, BoxIcon::Information, BoxButtons::Ok, &seen);
        QVERIFY(seen.found);
        QCOMPARE(seen.focus, QStringLiteral("QPushButton")); // Enter answers it at once
        QCOMPARE(seen.text, text);
        QVERIFY(!seen.scrolls);
        QVERIFY(seen.labelInBox);
        QVERIFY(seen.everyLineReachable);
        QVERIFY(seen.screen.contains(seen.frame));
    }
};

int main(int argc, char **argv) {
    // A small screen with window frames, as a window manager draws them.
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "small",
        "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1}]})")
                     .arg(kScreenWidth)
                     .arg(kScreenHeight)
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestMessageBoxFit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_messagebox_fit.moc"
