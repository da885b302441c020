/*
 * Turns every file in the regressions and corpus folders of both fuzz targets into a data row.
 * Each row's bytes are then run through that target's check, and the test fails with the reported
 * fault.
 */
#include "fuzz/ProfileCheck.h"
#include "fuzz/SettingsCheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace horlane;

// Every input the fuzzers ever failed on, and their seeds, through the same checks.
class TestFuzzRegressions : public QObject {
    Q_OBJECT
private slots:
    void replay_data();
    void replay();
};

void TestFuzzRegressions::replay_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    for (const char *target : {"profile", "settings"}) {
        for (const char *folder : {"regressions", "corpus"}) {
            const QDir dir(QStringLiteral(HORLANE_FUZZ_DIR "/%1/%2")
                               .arg(QLatin1String(folder), QLatin1String(target)));
            const QStringList names = dir.entryList(QDir::Files, QDir::Name);
            // A regressions folder may be empty, but an empty corpus folder fails the data
            // function.
            if (QLatin1String(folder) == u"corpus")
                QVERIFY2(!names.isEmpty(), qPrintable(dir.path() + " has no seeds"));
            // Rows are tagged folder/target/file name, so a failing row names its input file.
            for (const QString &name : names)
                QTest::addRow("%s/%s/%s", folder, target, qPrintable(name))
                    << QString::fromLatin1(target) << dir.filePath(name);
        }
    }
}

void TestFuzzRegressions::replay() {
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    const QString fault =
        target == u"profile" ? fuzz::profileFault(input) : fuzz::settingsFault(input);
    // An empty string means the check found nothing wrong.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
