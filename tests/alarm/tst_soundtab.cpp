#include "AlarmTabFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace horlane;

class TestSoundTab : public QObject {
    Q_OBJECT
private slots:
    void deviceCheck_whenTheTabComesIntoView_data();
    void deviceCheck_whenTheTabComesIntoView();
    void test_playsThePath();
    void browse_startsInTheCurrentFolderAndFillsThePath();
    void browseCancelled_emptiesRestoreBringsDefault();
};

void TestSoundTab::deviceCheck_whenTheTabComesIntoView_data() {
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("line");
    QTest::newRow("device") << true << QString::fromUtf16(u"・サウンドカードが装備されています");
    QTest::newRow("no device") << false
                               << QString::fromUtf16(u"・サウンドカードが装備されていません");
}

void TestSoundTab::deviceCheck_whenTheTabComesIntoView() {
    QFETCH(bool, device);
    QFETCH(QString, line);
    AlarmTabFixture f;
    f.sound.hasDevice = device;
    // Loading the window and showing other tabs does not start the sound system.
    f.form.SSTab1->setCurrentIndex(3);
    QCOMPARE(f.sound.deviceChecks, 0);
    QVERIFY(f.form.lblSoundChk->text().isEmpty());

    f.form.SSTab1->setCurrentIndex(2);
    QCOMPARE(f.sound.deviceChecks, 1);
    QCOMPARE(f.form.lblSoundChk->text(), line);
    for (QWidget *w :
         {static_cast<QWidget *>(f.form.txtSound), static_cast<QWidget *>(f.form.cmdSoundChange),
          static_cast<QWidget *>(f.form.cmdSoundChangeNormal),
          static_cast<QWidget *>(f.form.cmdSoundTest)})
        QCOMPARE(w->isEnabled(), device);

    // A device that comes or goes is seen the next time the tab is shown.
    f.sound.hasDevice = !device;
    f.form.hide();
    f.form.show();
    QCOMPARE(f.sound.deviceChecks, 2);
    QCOMPARE(f.form.cmdSoundTest->isEnabled(), !device);
}

void TestSoundTab::test_playsThePath() {
    AlarmTabFixture f;
    f.form.SSTab1->setCurrentIndex(2);
    f.form.txtSound->setText("/sounds/bell.wav");
    QTest::mouseClick(f.form.cmdSoundTest, Qt::LeftButton);
    QCOMPARE(f.sound.played, QStringList{"/sounds/bell.wav"});
}

void TestSoundTab::browse_startsInTheCurrentFolderAndFillsThePath() {
    AlarmTabFixture f;
    f.form.SSTab1->setCurrentIndex(2);
    QTemporaryDir other;
    const QString picked = other.filePath("chime.WAV");
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString before = QDir::currentPath();
    f.files.answers = {picked, ""};

    QTest::mouseClick(f.form.cmdSoundChange, Qt::LeftButton);
    QCOMPARE(f.form.txtSound->text(), picked);
    QCOMPARE(f.files.shown.size(), 1);
    QCOMPARE(f.files.shown[0].owner, &f.form);
    QCOMPARE(f.files.shown[0].startDir, before);
    const QList<platform::FileFilter> filter = f.files.shown[0].filter;
    QCOMPARE(filter.size(), 2);
    QCOMPARE(filter[0].displayName, QString::fromUtf16(u"Waveﾌｧｲﾙ(*.WAV)"));
    QCOMPARE(filter[0].pattern, "*.wav");
    QCOMPARE(filter[1].displayName, QString::fromUtf16(u"全てのﾌｧｲﾙ(*.*)"));
    QCOMPARE(filter[1].pattern, "*.*");

    // The pick moved the current folder; the next dialog opens there.
    QTest::mouseClick(f.form.cmdSoundChange, Qt::LeftButton);
    QCOMPARE(QDir(f.files.shown[1].startDir).canonicalPath(), QDir(other.path()).canonicalPath());
    QDir::setCurrent(before);
}

void TestSoundTab::browseCancelled_emptiesRestoreBringsDefault() {
    AlarmTabFixture f;
    f.form.SSTab1->setCurrentIndex(2);
    f.form.txtSound->setText("/sounds/bell.wav");
    f.files.answers = {""};
    QTest::mouseClick(f.form.cmdSoundChange, Qt::LeftButton);
    QCOMPARE(f.form.txtSound->text(), QString());
    QTest::mouseClick(f.form.cmdSoundChangeNormal, Qt::LeftButton);
    QCOMPARE(f.form.txtSound->text(), "C:\\WINDOWS\\MEDIA\\Notify.wav");
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestSoundTab t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_soundtab.moc"
