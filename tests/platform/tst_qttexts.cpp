/*
 * Checks that the program's Qt dialogs and widgets show Japanese text once installJapaneseQtTexts
 * has run in main, under the C locale the tests start in. Each test that opens a modal dialog
 * first queues a zero-delay timer, then makes the blocking call. The timer fires inside the
 * dialog's own event loop, reads the captions off the live widget and closes it by a click or a
 * reject, so the call returns and its result can be checked. readText strips accelerators and
 * shortcuts so captions compare as a reader sees them.
 */
#include "platform/QtFileChooser.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace horlane::platform;

namespace {

// A desktop style of the kind that puts pictures on dialog buttons.
class ButtonsWithIcons : public QProxyStyle {
public:
    // Answers yes only to the buttons-have-icons hint, so the message box test sees whether icons
    // are kept off even under a style that asks for them; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// The caption as read, without its accelerator or shortcut: "はい(&Y)" and "&Yes" read "はい"
// and "Yes", "元に戻す(&U)\tCtrl+Z" reads "元に戻す".
QString readText(QString caption) {
    // Keeps what comes before the first tab; a text with no tab is kept whole.
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    // Static so the pattern is compiled once; it matches only a parenthesised accelerator at the
    // very end, such as "(&Y)".
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)$"));
    caption.remove(accelerator);
    caption.remove(QLatin1Char('&'));
    return caption;
}

} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT

private slots:
    void messageBox_buttonsJapaneseWithoutIcons_data() {
        QTest::addColumn<BoxButtons>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("answer"); // of the first button
        // Captions are listed left to right as shown, and answer is what show() returns when the
        // first of them is clicked.
        QTest::newRow("ok") << BoxButtons::Ok << QStringList{QStringLiteral("OK")} << int(AnswerOk);
        QTest::newRow("ok cancel")
            << BoxButtons::OkCancel
            << QStringList{QStringLiteral("OK"), QStringLiteral(u"キャンセル")} << int(AnswerOk);
        QTest::newRow("yes no") << BoxButtons::YesNo
                                << QStringList{QStringLiteral(u"はい"), QStringLiteral(u"いいえ")}
                                << int(AnswerYes);
    }

    void messageBox_buttonsJapaneseWithoutIcons() {
        QFETCH(BoxButtons, buttons);
        QFETCH(QStringList, captions);
        QFETCH(int, answer);
        // Set before show() so the box is built under the icon style; Fusion is put back once
        // show() returns.
        QApplication::setStyle(new ButtonsWithIcons);
        QStringList seen;
        // Stays -1 if the timer never finds a box, so that case fails the icon check too.
        int withIcons = -1;
        int titleRoom = 0;
        Qt::WindowFlags flags;
        // Queued before show(), this runs once show() spins its own event loop, when the box is
        // already the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(box->isVisible());
            // Left to right as shown.
            QList<QAbstractButton *> shown = box->buttons();
            // box->buttons() need not follow screen order, so the buttons are sorted by their x
            // position.
            std::sort(shown.begin(), shown.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
            // Read here, checked once the box is closed: a failure must not leave it open.
            titleRoom = box->width() - box->fontMetrics().horizontalAdvance(box->windowTitle());
            flags = box->windowFlags();
            withIcons = 0;
            for (QAbstractButton *b : shown) {
                seen << readText(b->text());
                if (!b->icon().isNull())
                    ++withIcons;
            }
            // Clicking the leftmost button closes the box and makes show() return that button's
            // answer.
            QTest::mouseClick(shown.first(), Qt::LeftButton);
        });
        QtMessageBoxes boxes;
        const int got =
            boxes.show(nullptr, QStringLiteral(u"本当に削除しますか？"),
                       QStringLiteral(u"ひとことメッセージ"), BoxIcon::Question, buttons);
        // Restored before the checks, because a failing QCOMPARE returns from the test and would
        // otherwise leave the icon style for later tests.
        QApplication::setStyle(QStringLiteral("Fusion"));
        QCOMPARE(seen, captions);
        QCOMPARE(withIcons, 0);
        // The whole title fits in the title bar beside its icon and close button, and the
        // window manager is told to draw only those (Qt asks for all decorations otherwise).
        QVERIFY2(titleRoom >= 96, qPrintable(QString::number(titleRoom)));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(got, answer);
    }

    void textBoxContextMenu_isJapanese() {
        QLineEdit edit(QStringLiteral("Horlane"));
        // The caller owns the menu that createStandardContextMenu returns; unique_ptr deletes it
        // at the end of the test.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        for (QAction *a : menu->actions()) {
            // Separators are skipped, so the expected list holds only the seven action texts, in
            // menu order.
            if (!a->isSeparator())
                items << readText(a->text());
        }
        QCOMPARE(items, QStringList({QStringLiteral(u"元に戻す"), QStringLiteral(u"やり直す"),
                                     QStringLiteral(u"切り取り"), QStringLiteral(u"コピー"),
                                     QStringLiteral(u"貼り付け"), QStringLiteral(u"削除"),
                                     QStringLiteral(u"すべてを選択")}));
    }

    void fileDialog_buttonsAreJapanese() {
        QTemporaryDir dir;
        QStringList captions;
        // Same timer pattern as the message box; the reject makes ShowOpenFileDialog return an
        // empty string.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *box = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(box);
            for (auto which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel}) {
                QPushButton *b = box->button(which);
                // A missing button is recorded as an empty string, so the list keeps two entries
                // and the comparison shows which one failed.
                captions << (b ? readText(b->text()) : QString());
            }
            dialog->reject();
        });
        QtFileChooser chooser;
        QCOMPARE(chooser.ShowOpenFileDialog(nullptr, soundFileFilter(), dir.path()), QString());
        QCOMPARE(captions, QStringList({QStringLiteral(u"開く"), QStringLiteral(u"キャンセル")}));
    }
};

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The same call the program makes at start, under the C locale the tests run in.
    if (!installJapaneseQtTexts(&app)) {
        qCritical("Qt's Japanese texts are missing: run scripts/install-deps.sh");
        return 1;
    }
    TestQtTexts t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_qttexts.moc"
