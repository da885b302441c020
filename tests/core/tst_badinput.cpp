#include "OptionControls.h"
#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "core/ClockApp.h"
#include "core/SettingsCodec.h"
#include "platform/ProfileFile.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"

#include "FakeServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace horlane;
using namespace std::chrono;

namespace {

// How start-up treats a key's value.
enum class Kind {
    Int32,    // window place and size
    CheckBox, // 8-bit, then a check box that takes 0, 1 or 2
    Seconds,  // 8-bit, kept as text, and a check box
    Count,    // 16-bit alarm count
    Offset,   // 16-bit, kept as text
    Boolean,  // True/False or a number
    Picture,  // the skin path: a picture must load from it
    Text,     // kept as read
};

struct Key {
    QByteArray section;
    QByteArray name;
    Kind kind;
    QByteArray good; // its value in the complete file
};

// Every key of the file, in file order, with the value of a well-used complete file.
// The skin path is filled in by the fixture (a picture in its folder).
QList<Key> allKeys() {
    QList<Key> keys = {
        {"Position", "Top", Kind::Int32, "1500"},
        {"Position", "Left", Kind::Int32, "3000"},
        {"Position", "Height", Kind::Int32, "1165"},
        {"Position", "Width", Kind::Int32, "2700"},
        {"BasicOption", "chkTopMost", Kind::CheckBox, "1"},
        {"BasicOption", "UISet", Kind::Picture, {}},
        {"BasicOption", "SecShowSave", Kind::Seconds, "1"},
    };
    for (int i = 0; i < 10; ++i) {
        const QByteArray n = QByteArray::number(i);
        keys.append({"BasicOption", "SkinDummy" + n, Kind::Text, "\x83\x58\x83\x4c\x83\x93" + n});
        keys.append({"BasicOption", "SkinDummy1" + n, Kind::Text, "/skins/" + n + ".png"});
    }
    keys.append({"AlarmOption", "AlarmNum", Kind::Count, "5"});
    for (int k = 1; k <= 5; ++k) {
        const QByteArray n = QByteArray::number(k);
        keys.append({"AlarmOption", "AlarmTime" + n, Kind::Text, "2000/6/" + n + " 9:10"});
        keys.append({"AlarmOption", "AlarmMessage" + n, Kind::Text, "\x89\xef\x8b\x63" + n});
    }
    keys.append({"SoundOption", "Sound", Kind::Text, "/usr/share/sounds/bell.wav"});
    keys.append({"WorldOption", "Summer", Kind::CheckBox, "1"});
    keys.append({"WorldOption", "WorldLabel", Kind::Text, "\x93\x8c\x8b\x9e"});
    keys.append({"WorldOption", "DateHour", Kind::Offset, "9"});
    keys.append({"WorldOption", "DateMinute", Kind::Offset, "30"});
    keys.append({"WorldOption", "DLS", Kind::Boolean, "True"});
    return keys;
}

// The bad values every key is tried with, as bytes in the file.
struct BadValue {
    const char *name;
    QByteArray bytes;
};
QList<BadValue> badValues() {
    return {
        {"empty", ""},
        {"letters", "abc"},
        {"huge number", "99999999999999999999999999"},
        {"negative number", "-7"},
        {"100 kB", QByteArray(100 * 1024, '7')},
        {"invalid Shift-JIS", "\x81\x7f\xa0\xfd\x83"},
        {"NUL byte", QByteArray("12\0"
                                "34",
                                5)},
    };
}

// Whether the value is taken, and the field it gives, for a key of kind; nullopt when it
// fails (the field stays 0 and the welcome dialog is shown).
std::optional<QString> accepted(Kind kind, const QString &text) {
    const bool isMinus7 = text == u"-7";
    const bool isNumber = isMinus7 || text == u"99999999999999999999999999" ||
                          (text.size() == 100 * 1024 && text.count(u'7') == text.size());
    switch (kind) {
    case Kind::Int32:
    case Kind::Count:
    case Kind::Offset:
        if (isMinus7)
            return QStringLiteral("-7");
        return std::nullopt;
    case Kind::CheckBox:
    case Kind::Seconds:
        return std::nullopt; // none of the bad values is 0 to 255
    case Kind::Boolean:
        if (isNumber)
            return QStringLiteral("True"); // any number but 0
        return std::nullopt;
    case Kind::Picture:
        if (text.isEmpty())
            return text;
        return std::nullopt; // no picture there: the path is kept, the dialog shown
    case Kind::Text:
        return text;
    }
    return std::nullopt;
}

sys_seconds utcNow() {
    return sys_days{year{2000} / 6 / 1} + minutes{5} + seconds{3};
}

// The restored state, read from the windows the way the save collects it, one entry per key.
QMap<QByteArray, QString> restored(const core::ClockApp &app) {
    const core::ClockSettings s = app.collectSettings();
    QMap<QByteArray, QString> m;
    m["Top"] = QString::number(s.window.top);
    m["Left"] = QString::number(s.window.left);
    m["Height"] = QString::number(s.window.height);
    m["Width"] = QString::number(s.window.width);
    m["chkTopMost"] = QString::number(s.window.topMost);
    m["UISet"] = s.skins.currentPath;
    m["SecShowSave"] = s.clock.showSeconds;
    for (int i = 0; i < 10; ++i) {
        m["SkinDummy" + QByteArray::number(i)] = s.skins.table[i].name;
        m["SkinDummy1" + QByteArray::number(i)] = s.skins.table[i].path;
    }
    m["AlarmNum"] = QString::number(s.alarms.count);
    for (int k = 0; k < 5; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        m["AlarmTime" + n] = k < s.alarms.count ? s.alarms.entries[k].time : QString();
        m["AlarmMessage" + n] = k < s.alarms.count ? s.alarms.entries[k].message : QString();
    }
    m["Sound"] = s.sound.path;
    m["Summer"] = QString::number(s.clock.summer);
    m["WorldLabel"] = s.clock.worldLabel;
    m["DateHour"] = s.clock.hourOffset;
    m["DateMinute"] = s.clock.minuteOffset;
    m["DLS"] = s.clock.dlsAllowed ? QStringLiteral("True") : QStringLiteral("False");
    return m;
}

// The value text the file gives for bytes, as every key is read.
QString readAs(const QByteArray &bytes) {
    return platform::ProfileDocument::fromBytes("[S]\r\nk=" + bytes + "\r\n").value("S", "k");
}

// Root reads every file whatever its mode; dropping the override makes it an ordinary owner.
class WithoutFileOverride {
public:
    WithoutFileOverride() {
        if (geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        const unsigned mask = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
        reduced[0].effective &= ~mask;
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverride() {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool ok() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

struct Fixture : FakeServices {
    std::unique_ptr<core::ClockApp> app;

    Fixture() : FakeServices(utcNow()) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        picture.save(picturePath(), "PNG");
    }

    QString picturePath() const { return dir.filePath("sky.png"); }

    // The complete file, with key set to bytes when given.
    QByteArray file(const QByteArray &key = {}, const QByteArray &bytes = {}) const {
        QByteArray out;
        QByteArray section;
        for (const Key &k : allKeys()) {
            if (k.section != section) {
                section = k.section;
                out += "[" + section + "]\r\n";
            }
            const QByteArray good = k.kind == Kind::Picture ? picturePath().toUtf8() : k.good;
            out += k.name + "=" + (k.name == key ? bytes : good) + "\r\n";
        }
        return out;
    }

    void writeIni(const QByteArray &bytes) {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QByteArray readIni() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A start of the program; the one before it, if any, has ended.
    void start() {
        app.reset();
        app = std::make_unique<core::ClockApp>(services());
        QCOMPARE(app->start(), core::ClockApp::StartResult::Running);
    }
    bool welcomeShown() const { return app->frmDialog() && app->frmDialog()->isVisible(); }
    void exit() {
        app->frmMain()->mnuExitItem->trigger();
        QCOMPARE(quits, 1);
        quits = 0;
    }
};

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void badValue_data();
    void badValue();
    void badFile_data();
    void badFile();
};

void TestBadInput::badValue_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    for (const Key &k : allKeys()) {
        for (const BadValue &v : badValues())
            QTest::addRow("%s %s", k.name.constData(), v.name) << k.name << int(k.kind) << v.bytes;
    }
}

// One key of a complete file set to a bad value: the dialog comes exactly when the value
// can't be taken, every other setting still comes back, and the next start reads what the
// exit wrote.
void TestBadInput::badValue() {
    QFETCH(QByteArray, key);
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);

    Fixture good;
    good.writeIni(good.file());
    good.start();
    QVERIFY(!good.welcomeShown());
    QMap<QByteArray, QString> expected = restored(*good.app);

    Fixture f;
    f.writeIni(f.file(key, bytes));
    f.start();
    const QString text = readAs(bytes);
    const std::optional<QString> taken = accepted(Kind(kind), text);
    QCOMPARE(f.welcomeShown(), !taken);
    QCOMPARE(f.app->frmMain()->isVisible(), bool(taken));

    // The tested key reads as taken, or keeps its zero value (a failed path is still kept).
    expected["UISet"] = f.picturePath();
    switch (Kind(kind)) {
    case Kind::Picture:
    case Kind::Text:
        expected[key] = text;
        break;
    case Kind::Boolean:
        expected[key] = taken.value_or(QStringLiteral("False"));
        break;
    default:
        expected[key] = taken.value_or(QStringLiteral("0"));
        break;
    }
    if (key == "AlarmNum" && expected[key] != u"5") {
        for (int k = 1; k <= 5; ++k)
            expected["AlarmTime" + QByteArray::number(k)] =
                expected["AlarmMessage" + QByteArray::number(k)] = QString();
        expected[key] = QStringLiteral("0"); // the list holds no alarm
    }
    // A free slot before used ones is closed up on reading, its path moving with it.
    if (key.startsWith("SkinDummy") && key.size() == 10 && text.isEmpty()) {
        QList<std::pair<QString, QString>> used, freed;
        for (int i = 0; i < 10; ++i) {
            const QByteArray n = QByteArray::number(i);
            const std::pair slot(expected["SkinDummy" + n], expected["SkinDummy1" + n]);
            (slot.first.isEmpty() ? freed : used).append(slot);
        }
        used += freed;
        for (int i = 0; i < 10; ++i) {
            const QByteArray n = QByteArray::number(i);
            expected["SkinDummy" + n] = used[i].first;
            expected["SkinDummy1" + n] = used[i].second;
        }
    }
    // The sound box holds at most a line edit's 32767 characters, far more than any path.
    if (key == "Sound")
        expected[key].truncate(32767);
    const QMap<QByteArray, QString> first = restored(*f.app);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(first.value(it.key()) == it.value(),
                 qPrintable(it.key() + " is '" + first.value(it.key()).left(60) + "', expected '" +
                            it.value().left(60) + "'"));

    f.exit();
    const core::LoadResult saved =
        core::LoadSettings(platform::ProfileDocument::fromBytes(f.readIni()));
    QVERIFY2(saved.failedKeys.isEmpty(), qPrintable(saved.failedKeys.join(", ")));

    // Only a path that is no picture brings the dialog back: it is kept, so it is tried again.
    f.start();
    QCOMPARE(f.welcomeShown(), Kind(kind) == Kind::Picture && !taken);
    QCOMPARE(restored(*f.app), first);
}

enum class BadFile { Garbage, GarbageAfterUtf16Mark, Empty, Folder, Unreadable };

void TestBadInput::badFile_data() {
    QTest::addColumn<BadFile>("bad");
    QTest::newRow("binary garbage") << BadFile::Garbage;
    QTest::newRow("binary garbage after a UTF-16 mark") << BadFile::GarbageAfterUtf16Mark;
    QTest::newRow("empty") << BadFile::Empty;
    QTest::newRow("a folder") << BadFile::Folder;
    QTest::newRow("unreadable") << BadFile::Unreadable;
}

// A whole file that can't be used: start-up shows the dialog and goes on; what the exit
// manages to write is what the next start reads.
void TestBadInput::badFile() {
    QFETCH(BadFile, bad);
    Fixture f;
    QByteArray garbage(8 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(20240611);
    for (char &c : garbage)
        c = char(rng.bounded(256));
    switch (bad) {
    case BadFile::Garbage:
        garbage[0] = 'G'; // not a UTF-16 mark
        f.writeIni(garbage);
        break;
    case BadFile::GarbageAfterUtf16Mark:
        f.writeIni("\xff\xfe" + garbage);
        break;
    case BadFile::Empty:
        f.writeIni({});
        break;
    case BadFile::Folder:
        QVERIFY(QDir(f.dir.path()).mkpath("Horlane.ini/inside"));
        break;
    case BadFile::Unreadable:
        f.writeIni(f.file());
        QVERIFY(QFile::setPermissions(f.iniPath(), QFileDevice::WriteOwner));
        break;
    }
    WithoutFileOverride ordinaryOwner;
    QVERIFY(ordinaryOwner.ok());

    f.start();
    QVERIFY(f.welcomeShown());
    QVERIFY(!f.app->frmMain()->isVisible());
    // Nothing read: the first start's values where the file could not be opened, zeros
    // where it opened but held no setting.
    const bool opened = bad != BadFile::Folder && bad != BadFile::Unreadable;
    QCOMPARE(f.app->frmMain()->heightTwips(), opened ? 0 : 630);
    QCOMPARE(OptionControls(f.app->frmOption()).txtSound->text(),
             opened ? QString() : QStringLiteral("C:\\WINDOWS\\MEDIA\\Notify.wav"));
    QTest::mouseClick(f.app->frmDialog()->cmdOK, Qt::LeftButton);
    QVERIFY(f.app->frmMain()->isVisible());
    const QMap<QByteArray, QString> first = restored(*f.app);
    f.exit();

    f.start();
    if (bad == BadFile::Folder) {
        // Nothing could be written, and the folder is left as it was.
        QVERIFY(QFileInfo::exists(f.dir.filePath("Horlane.ini/inside")));
        QVERIFY(f.welcomeShown());
    } else {
        QVERIFY(!f.welcomeShown());
        QVERIFY(f.app->frmMain()->isVisible());
    }
    QCOMPARE(restored(*f.app), first);
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestBadInput t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_badinput.moc"
