/*
 * Checks QtFileChooser against a real QFileDialog. whileOpen queues a callback that finds the
 * modal dialog once it is up and drives it the way a user would. The tests cover the Qt name
 * filters built from the program's filters, the returned path, the dialog's starting folder and
 * shown filter name, and the process's current directory after accept and after cancel.
 */
#include "platform/QtFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace horlane::platform;

class TestFileChooser : public QObject {
    Q_OBJECT

    // Runs while the real dialog is open; whatever it does decides the dialog's outcome.
    void whileOpen(std::function<void(QFileDialog *)> act) {
        // A zero-delay timer fires only once the dialog's modal loop is running, so whileOpen must
        // be called before ShowOpenFileDialog.
        QTimer::singleShot(0, this, [act] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // A failing QVERIFY here returns only from this lambda; the failure is still recorded
            // for the test.
            QVERIFY(dialog);
            act(dialog);
        });
    }

    static void touch(const QString &path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void filters_showTheirNamesAndMatchAnyCase() {
        const QStringList sound = qtNameFilters(soundFileFilter());
        // Each letter of a pattern becomes a two-case class, so the pattern matches both ".wav"
        // and ".WAV", and the display name comes before the pattern.
        QCOMPARE(sound, QStringList({QStringLiteral(u"Waveﾌｧｲﾙ(*.WAV) (*.[wW][aA][vV])"),
                                     QStringLiteral(u"全てのﾌｧｲﾙ(*.*) (*)")}));
        const QStringList skin = qtNameFilters(skinFileFilter());
        QCOMPARE(skin.first(), QStringLiteral(u"JPGﾌｧｲﾙ(*.JPG) (*.[jJ][pP][gG])"));
    }

    void pickedFile_isReturnedAndBecomesTheCurrentFolder() {
        QTemporaryDir start, other;
        touch(other.filePath("Chime.WAV"));
        touch(other.filePath("notes.txt"));
        const QString before = QDir::currentPath();
        QStringList visible;
        QString selectedFilter;
        whileOpen([&](QFileDialog *d) {
            selectedFilter = d->selectedNameFilter();
            QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(start.path()).canonicalPath());
            // With this option set, the dialog shows only the filter's display name, which is what
            // the next comparison expects.
            QVERIFY(d->testOption(QFileDialog::HideNameFilterDetails));
            d->setDirectory(other.path());
            d->selectFile(other.filePath("Chime.WAV"));
            QMetaObject::invokeMethod(d, "accept");
        });
        QtFileChooser chooser;
        const QString path = chooser.ShowOpenFileDialog(nullptr, soundFileFilter(), start.path());
        QCOMPARE(selectedFilter, soundFileFilter().first().displayName); // as the user reads it
        QCOMPARE(QFileInfo(path).canonicalFilePath(),
                 QFileInfo(other.filePath("Chime.WAV")).canonicalFilePath());
        // Accepting moves the process's current directory to the picked file's folder; it is set
        // back afterwards so later tests start from where they began.
        QCOMPARE(QDir::current().canonicalPath(), QDir(other.path()).canonicalPath());
        QDir::setCurrent(before);
    }

    void cancel_returnsEmptyAndKeepsTheFolder() {
        QTemporaryDir start;
        const QString before = QDir::currentPath();
        whileOpen([](QFileDialog *d) { QMetaObject::invokeMethod(d, "reject"); });
        QtFileChooser chooser;
        QCOMPARE(chooser.ShowOpenFileDialog(nullptr, skinFileFilter(), start.path()), QString());
        // Cancelling must leave the current directory as it was.
        QCOMPARE(QDir::currentPath(), before);
    }
};

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
