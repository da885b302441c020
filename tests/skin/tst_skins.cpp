/*
 * Drives the clock's skin features through the real widgets: choosing from the options' skin list,
 * the no-skin button, restoring the saved table and current path at start, and the add and delete
 * wizard. Each test builds its own Fixture, writes a settings file with writeIni, calls start,
 * then acts as a user would through pick, click and the wizard helpers. It then checks the picture
 * on the clock window, the controller's table and current path, the message boxes recorded in
 * f.boxes, and what ini reads back from the file after restart. Calls that might block on a FIFO
 * run under a Watchdog, so a hang ends the run with a message instead of stalling it.
 */
#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "core/ClockApp.h"
#include "platform/ProfileFile.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "shell/Layout.h"
#include "skin/SkinController.h"

#include "StartedClock.h"
#include "Watchdog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

using namespace horlane;
using namespace std::chrono;
using platform::BoxButtons;
using platform::BoxIcon;

// Declared so that QVariant, and through it QTest's data columns, can carry values of this type.
Q_DECLARE_METATYPE(horlane::skin::SkinSlot)

namespace {

// The settings-file section that ini() reads every checked key from.
const QString kBasic = QStringLiteral("BasicOption");
// The caption cmdNext shows on the welcome page; wizard_pages expects it wherever Back is
// disabled.
const QString kNext = QStringLiteral("次へ(&N) >");
// The caption cmdNext takes on the add and delete pages, where pressing it finishes the wizard.
const QString kFinish = QStringLiteral("完了(&D)");

// A 6 x 4 green GIF: Qt reads GIF but cannot write one.
const QByteArray kGreenGif =
    QByteArray::fromHex("4749463839610600040"
                        "0f00000"
                        "00ff00000000"
                        "21f90400000000002c0000000006000400000204848fa957003b");

// A clock started from one fixed moment, plus helpers that use the options dialog and the skin
// wizard as a user would. Files the tests write go under its dir, and every test writes its
// settings with writeIni before calling start().
struct Fixture : StartedClock {
    // Built from sys_days plus five minutes, so every run starts from the same clock time rather
    // than the real one.
    Fixture() : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5}) {}

    // A settings file that restores cleanly, with the given skins and current skin path.
    void writeIni(const QList<core::SkinSlot> &skins, const QString &uiSet = {}) {
        // Only uiSet, skins and dls are given; the other fields of the saved record keep their
        // defaults.
        writeSaved({.uiSet = uiSet, .skins = skins, .dls = true});
    }
    // Reloads the file from disk on each call instead of asking the running app, so it sees only
    // what was saved; after restart() that is what the menu exit wrote.
    QString ini(const QString &key) const {
        platform::ProfileDocument doc;
        platform::loadProfile(iniPath(), &doc);
        return doc.value(kBasic, key);
    }

    // A picture file of one colour in the test's folder, in the format its name ends in
    // unless told otherwise.
    QString picture(const QString &name, QSize size, QColor colour, QByteArray format = {}) {
        // Under the fixture's dir, next to the settings file the tests write.
        const QString path = dir.filePath(name);
        // With no explicit format the suffix decides, lower-cased, so "SKY.JPG" is written as jpg.
        // Passing a format lets a name lie about its content, as the row for a PNG named .jpg
        // needs.
        if (format.isEmpty())
            format = QFileInfo(name).suffix().toLower().toLatin1();
        // Qt cannot write GIF, so the fixed bytes are written instead. The size and colour asked
        // for are ignored here, which is why the GIF row of choose_showsPictureAtItsOwnSize_data
        // expects 6 x 4 and pure green.
        if (format == "gif") {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(kGreenGif);
            return path;
        }
        // One flat colour, so a single sample anywhere inside tells whether this picture is the
        // one shown.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // Quality 100 keeps a JPEG's colours within the slack that near() allows. A failed save
        // only warns and still returns the path, so the failure surfaces at the later read.
        if (!image.save(path, format.constData(), 100))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    // A FIFO nobody writes to: opening it to read would wait for ever.
    QString fifo(const QString &name) {
        const QString path = dir.filePath(name);
        // Mode 0600 lets only the test's own user open it. On failure the path is still returned,
        // and the checks that follow fail instead of this call.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qWarning("could not make the FIFO %s", qPrintable(path));
        return path;
    }

    // Under a Watchdog with its default limit, so a start that blocks, for instance on a saved
    // FIFO path, ends the run with "still waiting" instead of hanging.
    void start() {
        Watchdog dog(QStringLiteral("the start"));
        StartedClock::start();
    }
    // Exits as the menu does, then starts again on the file just written.
    void restart() {
        // Exits through the menu action, so whatever the program writes on a menu exit reaches the
        // file that the next start reads.
        main()->mnuExitItem->trigger();
        // Drops the old app before start() builds a fresh one from the saved file.
        app.reset();
        start();
    }

    // The options dialog's skin list; pick, listEntries and the selection checks all go through
    // it.
    QComboBox *cboUI() const { return ui().cboUI; }
    // Null when no wizard is open. pageOf reports that as closed, and wizard_pages checks for it
    // after any closing action.
    shell::FrmSkin1 *wizard() const { return app->skins()->wizard(); }
    // The list's texts in order; a name of only spaces counts as an entry, which
    // restoring_listsNamesWithGapsClosed relies on.
    QStringList listEntries() const {
        QStringList out;
        for (int i = 0; i < cboUI()->count(); ++i)
            out << cboUI()->itemText(i);
        return out;
    }

    // The user's pick from the skin list.
    void pick(int index) {
        // setCurrentIndex does not emit activated, a signal Qt sends only on user interaction.
        cboUI()->setCurrentIndex(index);
        // Emitted by hand, so the program sees a user's choice just as in choose_byKeyboard, where
        // the key press emits it.
        emit cboUI()->activated(index);
    }

    // Presses 5 pixels in from the top-left rather than at the centre. Even the smallest button,
    // cmdSkinWhere at 255 twips or 17 pixels square, takes that point.
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }
    // Shown, not just created. A second call on an open wizard must bring the same window forward,
    // which wizard_secondPress_bringsOpenWizardForward checks.
    void openWizard() {
        click(ui().cmdSkinWizard);
        QVERIFY(wizard());
        QVERIFY(wizard()->isVisible());
    }
    // Opens the wizard and goes on to the add page with the given texts.
    void toAddPage(const QString &name, const QString &path) {
        // Relies on the welcome page opening with the add option checked, which wizard_opensFresh
        // checks, so one Next reaches the add page.
        openWizard();
        click(wizard()->cmdNext);
        // insert puts the name at the cursor of the still-empty field; setText on the path
        // replaces whatever that field held.
        wizard()->txtSkinName->insert(name);
        wizard()->txtSkinWhere->setText(path);
    }
    void toDeletePage() {
        openWizard();
        // optSkin_1 chooses deletion on the welcome page; Next then shows the delete list.
        click(wizard()->optSkin_1);
        click(wizard()->cmdNext);
    }
    // The entries left on the wizard's delete page. These change as Delete is pressed, while
    // listEntries changes only on Finish.
    QStringList deleteList() const {
        QStringList out;
        for (int i = 0; i < wizard()->lstSkin->count(); ++i)
            out << wizard()->lstSkin->item(i)->text();
        return out;
    }
    // Takes the first exact match, so with two equal names it always clicks the upper one;
    // deleteRow is for picking among duplicates.
    void deleteEntry(const QString &name) {
        QListWidget *lst = wizard()->lstSkin;
        const auto found = lst->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        // A real click on the item's rectangle, so the list selects it as it would for a user.
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {},
                          lst->visualItemRect(found.first()).center());
        // Fails here if the click missed, because Delete with nothing selected removes nothing, as
        // wizard_deleteButton_needsASelection shows.
        QVERIFY(found.first()->isSelected());
        click(wizard()->cmdDelete);
    }
    // Picks row of the delete list with the mouse and presses 削除.
    void deleteRow(int row) {
        // Rows count in the list as it stands now, so each deletion moves the rows below it up
        // one. In the "both" row, deleting row 0 then row 1 of A, B, A removes the first A and
        // then the second, leaving B.
        QListWidget *lst = wizard()->lstSkin;
        QVERIFY(row < lst->count());
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {},
                          lst->visualItemRect(lst->item(row)).center());
        QVERIFY(lst->item(row)->isSelected());
        click(wizard()->cmdDelete);
    }
    // The colour the clock window shows at a point of its client area.
    QColor shownAt(QPoint p) const { return main()->grab().toImage().pixelColor(p); }
};

// Compares red, green and blue, each within a difference under 12, which is enough slack for a
// lossy JPEG fill; alpha is ignored. For example (30, 90, 200) against (38, 84, 205) matches,
// while a difference of exactly 12 in one channel does not.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

// Names the page by which of the three frames is not hidden. A null or hidden wizard counts as
// closed, and anything but exactly one shown frame gives "mixed", so a mix-up fails the test
// instead of being misread.
QString pageOf(const shell::FrmSkin1 *w) {
    if (!w || !w->isVisible())
        return QStringLiteral("closed");
    // isHidden reads each frame's own flag, whatever the state of its ancestors.
    const bool welcome = !w->fraSkin1->isHidden();
    const bool adding = !w->fraSkin2_0->isHidden();
    const bool deleting = !w->fraSkin2_1->isHidden();
    // The bools add as 0 or 1, so the sum counts the frames shown.
    if (welcome + adding + deleting != 1)
        return QStringLiteral("mixed");
    return welcome  ? QStringLiteral("welcome")
           : adding ? QStringLiteral("adding")
                    : QStringLiteral("deleting");
}

} // namespace

// Each slot builds its own Fixture, so the only state carried from one test to the next is what
// cleanup puts back.
class TestSkins : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void restoring_listsNamesWithGapsClosed();
    void choose_showsPictureAtItsOwnSize_data();
    void choose_showsPictureAtItsOwnSize();
    void choose_byKeyboard();
    void choose_emptyPathClearsLikeNoSkin();
    void noSkin_clearsPictureAndKeepsSelection();
    void choose_unreadablePictureSaysSoAndChangesNothing_data();
    void choose_unreadablePictureSaysSoAndChangesNothing();
    void savedSkin_comesBackAtStart();
    void savedSkin_fifo_recoversWithoutWaiting();
    void choose_tooLargePicture_saysSo();
    void firstRun_noSkinStillWorks();

    void wizard_layout_data();
    void wizard_layout();
    void wizard_windowAndPictures();
    void wizard_opensFresh();
    void wizard_pages_data();
    void wizard_pages();
    void wizard_emptyName_saysSoAndStays();
    void wizard_tenSkinLimit();
    void wizard_add_registersAndShowsAtOnce();
    void wizard_add_pictureThatCannotShow_data();
    void wizard_add_pictureThatCannotShow();
    void wizard_delete_rebuildsAndLastsPastRestart_data();
    void wizard_delete_rebuildsAndLastsPastRestart();
    void wizard_delete_equalNames_removesThePickedEntry_data();
    void wizard_delete_equalNames_removesThePickedEntry();
    void wizard_deleteButton_needsASelection();
    void wizard_deletionsForgottenUnlessFinished();
    void wizard_browse_data();
    void wizard_browse();
    void wizard_secondPress_bringsOpenWizardForward_data();
    void wizard_secondPress_bringsOpenWizardForward();
    void wizard_exitClosesItUnchanged();
};

// Runs after every test. wizard_browse compares the chooser's start folder with QDir::currentPath,
// so the folder that browsing moved is reset here.
void TestSkins::cleanup() {
    // The file chooser's fake moves the current folder as the real one does.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

void TestSkins::restoring_listsNamesWithGapsClosed() {
    Fixture f;
    const QString sea = f.picture("sea.png", {30, 10}, Qt::blue);
    // Of these five slots, the one with an empty name but a path and the default one are dropped,
    // and the gaps close. The name of two spaces is kept as an entry, leaving A, Sea and "  " in
    // slots 0 to 2.
    f.writeIni({{"A", "/p/a.jpg"}, {"", "/p/stale.jpg"}, {"Sea", sea}, {}, {"  ", ""}});
    f.start();
    QVERIFY(f.app->settingsLoaded());
    QCOMPARE(f.listEntries(), QStringList({"A", "Sea", "  "}));
    // No uiSet was written, so the list starts with nothing selected.
    QCOMPARE(f.cboUI()->currentIndex(), -1);
    // Entry 1 is slot 1 now, so choosing it shows Sea.
    f.pick(1);
    QCOMPARE(f.app->skins()->currentPath(), sea);
    QCOMPARE(f.main()->picture().size(), QSize(30, 10));

    // After the exit writes the table back, the file shows the closed gaps: Sea's path is read
    // back under SkinDummy11, and slot 3 is empty.
    f.restart();
    QCOMPARE(f.ini("SkinDummy0"), QStringLiteral("A"));
    QCOMPARE(f.ini("SkinDummy1"), QStringLiteral("Sea"));
    QCOMPARE(f.ini("SkinDummy11"), sea);
    QCOMPARE(f.ini("SkinDummy2"), QStringLiteral("  "));
    QCOMPARE(f.ini("SkinDummy3"), QString());
    QCOMPARE(f.listEntries(), QStringList({"A", "Sea", "  "}));
    // The picked skin comes back on screen, yet the list again has no selection.
    QCOMPARE(f.cboUI()->currentIndex(), -1);
    QCOMPARE(f.main()->picture().size(), QSize(30, 10));
}

// Each row writes one picture whose colour the test then looks for inside the window. The format
// is given apart from the name so that a suffix can lie about the content.
void TestSkins::choose_showsPictureAtItsOwnSize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    // 160 x 8 fits inside the 180 x 78 area, so the whole strip is kept.
    const QSize strip(160, 8);
    QTest::newRow("JPEG") << "sky.jpg" << QByteArray("jpg") << strip << QColor(30, 90, 200);
    QTest::newRow("JPEG named in capitals")
        << "SKY.JPG" << QByteArray("jpg") << strip << QColor(30, 90, 200);
    QTest::newRow("PNG") << "sky.png" << QByteArray("png") << strip << QColor(200, 40, 40);
    QTest::newRow("BMP") << "sky.bmp" << QByteArray("bmp") << strip << QColor(40, 160, 40);
    // The size and colour must match the fixed GIF bytes the fixture writes, whatever is asked
    // for.
    QTest::newRow("GIF") << "sky.gif" << QByteArray("gif") << QSize(6, 4) << QColor(0, 255, 0);
    // The @2x in the name must not change the picture's scale; the test checks one picture pixel
    // per logical pixel.
    QTest::newRow("a name that looks like a double-density file")
        << "sky@2x.png" << QByteArray("png") << strip << QColor(200, 40, 200);
    QTest::newRow("a PNG named .jpg")
        << "inside.jpg" << QByteArray("png") << strip << QColor(200, 40, 40);
    // Only the part that can show is kept: the window's width and the world clock's height.
    QTest::newRow("larger than the window")
        << "big.png" << QByteArray("png") << QSize(400, 200) << QColor(10, 10, 120);
    // The same oversize picture through the JPEG and BMP decoders; each must come out cut to the
    // same corner.
    QTest::newRow("larger than the window, JPEG")
        << "big.jpg" << QByteArray("jpg") << QSize(400, 200) << QColor(10, 10, 120);
    QTest::newRow("larger than the window, BMP")
        << "big.bmp" << QByteArray("bmp") << QSize(400, 200) << QColor(10, 10, 120);
}

void TestSkins::choose_showsPictureAtItsOwnSize() {
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    Fixture f;
    // format is passed explicitly, so "inside.jpg" is written as a PNG.
    const QString path = f.picture(file, size, colour, format);
    // Sky is slot 1, after a slot with an empty path, so pick(1) selects it.
    f.writeIni({{"Other", ""}, {"Sky", path}});
    f.start();
    // Taken before choosing, to show that the picture never resizes the window.
    const QSize window = f.main()->size();
    f.pick(1);
    QCOMPARE(f.app->skins()->currentPath(), path);
    // No message box: a readable picture is taken without comment.
    QVERIFY(f.boxes.shown.isEmpty());
    const QPixmap &pm = f.main()->picture();
    // A 400 x 200 picture becomes 180 x 78; 160 x 8 and the 6 x 4 GIF stay whole.
    const QSize kept = size.boundedTo(QSize(180, 78));
    QCOMPARE(pm.size(), kept);
    // One picture pixel to one logical pixel, whatever the file is called.
    QCOMPARE(pm.deviceIndependentSize(), QSizeF(kept));
    QCOMPARE(f.main()->size(), window);

    // Drawn from the top-left corner inside the frame, not stretched: beyond its width the
    // window is plain.
    const QRect client = f.main()->findChild<QLabel *>("lblWhere")->parentWidget()->geometry();
    // The first row of the client area lies above every label's glyphs.
    const QPoint inside = client.topLeft() + QPoint(std::min(size.width(), client.width()) - 3, 1);
    QVERIFY2(near(f.shownAt(inside), colour), qPrintable(f.shownAt(inside).name()));
    // One pixel up and to the left of the client area lies the frame, which the picture must not
    // cover.
    QVERIFY(!near(f.shownAt(client.topLeft() - QPoint(1, 1)), colour)); // the frame stays
    // Sampled only when the picture ends at least four pixels short of the client's width, so the
    // point at width + 3 still lies inside the client area.
    if (size.width() + 4 < client.width()) {
        const QPoint beyond = client.topLeft() + QPoint(size.width() + 3, 1);
        QVERIFY(!near(f.shownAt(beyond), colour));
    }
}

// Down on a list with nothing selected moves to index 0 and emits activated by itself, so choosing
// by keyboard must have the same effect as pick().
void TestSkins::choose_byKeyboard() {
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    f.writeIni({{"Sea", sea}, {"Plain", ""}});
    f.start();
    f.option()->show();
    f.ui().SSTab1->setCurrentIndex(0);
    // Waits until the options window is active, so the list can take focus before the key press.
    QVERIFY(QTest::qWaitForWindowActive(f.option()));
    f.cboUI()->setFocus();
    QTest::keyClick(f.cboUI(), Qt::Key_Down);
    QCOMPARE(f.cboUI()->currentIndex(), 0);
    QCOMPARE(f.app->skins()->currentPath(), sea);
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));
}

// Choosing a slot whose path is empty behaves like the no-skin button: the picture clears, the
// current path empties, and no box appears.
void TestSkins::choose_emptyPathClearsLikeNoSkin() {
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    f.writeIni({{"Sea", sea}, {"Plain", ""}}, sea);
    f.start();
    // Sea shows at start because it is the saved current path.
    QVERIFY(!f.main()->picture().isNull());
    f.pick(1);
    QVERIFY(f.main()->picture().isNull());
    QCOMPARE(f.app->skins()->currentPath(), QString());
    QVERIFY(f.boxes.shown.isEmpty());
}

// The no-skin button clears the picture and the current path but leaves the list's selection
// alone. After restart the saved UISet is empty, so nothing is shown or selected.
void TestSkins::noSkin_clearsPictureAndKeepsSelection() {
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    f.writeIni({{"Sea", sea}});
    f.start();
    f.pick(0);
    QCOMPARE(f.app->skins()->currentPath(), sea);
    f.click(f.ui().cmdDefaultSkin);
    QVERIFY(f.main()->picture().isNull());
    QCOMPARE(f.app->skins()->currentPath(), QString());
    QCOMPARE(f.cboUI()->currentIndex(), 0);
    QCOMPARE(f.listEntries(), QStringList{"Sea"});

    f.restart();
    QCOMPARE(f.ini("UISet"), QString());
    QVERIFY(f.main()->picture().isNull());
    QCOMPARE(f.cboUI()->currentIndex(), -1);
    // frmDialog stays null after this restart, whereas in firstRun_noSkinStillWorks it is present.
    QVERIFY(!f.app->frmDialog());
}

// content also works as a switch: empty writes nothing, "FIFO" makes a FIFO, and any other bytes
// become the file.
void TestSkins::choose_unreadablePictureSaysSoAndChangesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << "gone.jpg" << QByteArray();
    QTest::newRow("not a picture") << "notes.jpg" << QByteArray("just text\n");
    // "." resolves to the fixture's folder itself.
    QTest::newRow("a folder") << "." << QByteArray();
    QTest::newRow("a FIFO") << "pipe.jpg" << QByteArray("FIFO");
}

void TestSkins::choose_unreadablePictureSaysSoAndChangesNothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    const QString bad = f.dir.filePath(file);
    if (content == "FIFO") {
        f.fifo(file);
    } else if (!content.isEmpty()) {
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // Bad is slot 1 and Sea is current, so the test can show that the failed pick changed nothing.
    f.writeIni({{"Sea", sea}, {"Bad", bad}}, sea);
    f.start();
    {
        // Opening a FIFO with no writer for reading would block, so the pick runs under a
        // watchdog.
        Watchdog dog(QStringLiteral("choosing ") + bad);
        f.pick(1);
    }
    // Exactly one box. Only its ending is checked, two CR LF pairs and then the path, not its
    // opening words.
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].title, QStringLiteral("Horlane"));
    QVERIFY2(f.boxes.shown[0].text.endsWith("\r\n\r\n" + bad), qPrintable(f.boxes.shown[0].text));
    QCOMPARE(f.boxes.shown[0].icon, BoxIcon::Exclamation);
    QCOMPARE(f.boxes.shown[0].buttons, BoxButtons::Ok);
    // The failed pick leaves the previous skin current and its 20 x 10 picture shown.
    QCOMPARE(f.app->skins()->currentPath(), sea);
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));
}

// A saved current path need not be in the table: it is shown at start with nothing selected, and
// it is written back on exit.
void TestSkins::savedSkin_comesBackAtStart() {
    Fixture f;
    // Its skin was deleted from the table, but it stays current until something else is chosen.
    const QString orphan = f.picture("orphan.png", {20, 10}, Qt::blue);
    f.writeIni({{"A", "/p/a.jpg"}}, orphan);
    f.start();
    QVERIFY(f.app->settingsLoaded());
    // frmDialog is null, unlike on a first run, even though the saved path is not in the table.
    QVERIFY(!f.app->frmDialog());
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));
    QCOMPARE(f.app->skins()->currentPath(), orphan);
    QCOMPARE(f.cboUI()->currentIndex(), -1);
    f.restart();
    QCOMPARE(f.ini("UISet"), orphan);
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));
}

void TestSkins::savedSkin_fifo_recoversWithoutWaiting() {
    Fixture f;
    const QString pipe = f.fifo("pipe.jpg");
    f.writeIni({{"Pipe", pipe}}, pipe);
    f.start(); // under a watchdog
    // Not a picture: the start-up recovery, the path kept for the next start.
    QVERIFY(f.app->frmDialog());
    QVERIFY(f.main()->picture().isNull());
    QCOMPARE(f.app->skins()->currentPath(), pipe);
    // Unlike a failed pick, the failure at start shows no box.
    QVERIFY(f.boxes.shown.isEmpty());
}

void TestSkins::choose_tooLargePicture_saysSo() {
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    // Decoded whole, so all of it counts against the decoder's limit of 1 MB.
    const QString big = f.picture("big.bmp", {600, 600}, Qt::red);
    // At 2400 x 1600 and 4 bytes a pixel this would take 15,360,000 bytes decoded whole; it passes
    // only because the JPEG read stops at the corner that can show.
    const QString jpeg = f.picture("big.jpg", {2400, 1600}, Qt::red);
    f.writeIni({{"Sea", sea}, {"Big", big}, {"Jpeg", jpeg}}, sea);
    // QImageReader's limit holds for the whole process, so the guard restores it on every exit
    // from the test, including a failed check, and later tests are unaffected.
    const auto restore = qScopeGuard(
        [limit = QImageReader::allocationLimit()] { QImageReader::setAllocationLimit(limit); });
    // The limit is in megabytes: 1 means 1,048,576 bytes.
    QImageReader::setAllocationLimit(1);
    f.start();
    f.pick(1);
    // 600 x 600 x 4 = 1,440,000 bytes, more than 1,048,576, hence the single too-large box.
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text,
             QStringLiteral("スキンの画像が大きすぎるため読み込めませんでした。\r\n\r\n") + big);
    QCOMPARE(f.boxes.shown[0].icon, BoxIcon::Exclamation);
    QCOMPARE(f.app->skins()->currentPath(), sea);
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));
    // A JPEG is decoded only as far as it shows, whatever its size.
    f.pick(2);
    // Still the one box from before: the JPEG pick adds none.
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.app->skins()->currentPath(), jpeg);
    // Cut to the 180 x 78 area.
    QCOMPARE(f.main()->picture().size(), QSize(180, 78));
}

// With no settings written, frmDialog is present and the list is empty; the no-skin button must
// still work without a box.
void TestSkins::firstRun_noSkinStillWorks() {
    Fixture f;
    f.start();
    QVERIFY(f.app->frmDialog());
    QCOMPARE(f.cboUI()->count(), 0);
    f.click(f.ui().cmdDefaultSkin);
    QCOMPARE(f.app->skins()->currentPath(), QString());
    QVERIFY(f.main()->picture().isNull());
    QVERIFY(f.boxes.shown.isEmpty());
}

// One row per control: object name, parent, caption and rectangle in twips, which the test
// converts at 15 twips a pixel.
void TestSkins::wizard_layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");

    // The captions are char16_t literals, which fromUtf16 reads directly.
    const auto row = [](const char *name, const char *parent, const char16_t *caption, int left,
                        int top, int width, int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                            << QString::fromUtf16(caption) << QRect(left, top, width, height);
    };
    // A negative twip offset such as -120 becomes -8 pixels, so the frame starts just outside its
    // parent.
    row("fraSkin1", "frmSkin1", u"", 0, -120, 6495, 3495);
    row("Image1(0)", "fraSkin1", u"", 0, 120, 1110, 3375);
    row("Label1(0)", "fraSkin1", u"スキン追加ウィザードへようこそ", 1440, 240, 3495, 375);
    row("Label2(0)", "fraSkin1",
        u"スキン追加ウィザードは Horlane の背景画像を追加・削除するお手伝いをします。"
        u"このウィザードを使うと簡単にスキンの設定変更ができます。",
        1440, 720, 4695, 735);
    row("optSkin(0)", "fraSkin1", u"スキンの追加（新しくスキンを登録します）(&S)", 1440, 1560, 4575,
        255);
    row("optSkin(1)", "fraSkin1", u"スキンの削除（スキンの登録から削除します）(&E)", 1440, 1920,
        4335, 255);
    row("Label3(0)", "fraSkin1",
        u"スキンの設定を変更せずに終了するには、[キャンセル] をクリックしてください。", 1440, 2760,
        4695, 375);
    row("fraSkin2_0", "frmSkin1", u"", -120, -120, 6855, 3495);
    row("Frame3(0)", "fraSkin2_0", u"", 0, 0, 6735, 975);
    row("Label1(1)", "Frame3(0)", u"スキンの追加", 360, 360, 1215, 255);
    row("Image1(1)", "Frame3(0)", u"", 5640, 240, 855, 630);
    row("Label2(1)", "fraSkin2_0",
        u"新しく追加するスキンの名前を指定し、保存してある場所を参照します。", 360, 1320, 5535,
        255);
    row("Label3(1)", "fraSkin2_0", u"スキンの名前(&N):", 360, 1680, 2175, 255);
    row("txtSkinName", "fraSkin2_0", u"", 360, 1920, 2295, 270);
    row("Label4(0)", "fraSkin2_0", u"スキンが保存してある場所(&M):", 360, 2520, 2415, 255);
    row("txtSkinWhere", "fraSkin2_0", u"", 360, 2760, 2895, 270);
    row("cmdSkinWhere", "fraSkin2_0", u"...", 3240, 2760, 255, 255);
    row("fraSkin2_1", "frmSkin1", u"", -120, -120, 6855, 3495);
    row("Frame3(1)", "fraSkin2_1", u"", -120, 0, 6735, 975);
    row("Label1(2)", "Frame3(1)", u"スキンの削除", 480, 360, 1215, 255);
    row("Image1(2)", "Frame3(1)", u"", 5760, 240, 855, 630);
    row("Label2(2)", "fraSkin2_1", u"登録されているスキン一覧:", 360, 1320, 2175, 375);
    row("lstSkin", "fraSkin2_1", u"", 360, 1560, 3015, 1680);
    row("Label4(1)", "fraSkin2_1",
        u"削除したいスキンを選択して、[削除] ボタンをクリックしてください。", 3600, 1800, 2895,
        495);
    row("cmdDelete", "fraSkin2_1", u"削除", 5400, 2400, 975, 375);
    row("cmdBack", "frmSkin1", u"< 戻る(&B)", 2520, 3480, 1215, 350);
    row("cmdNext", "frmSkin1", u"次へ(&N) >", 3720, 3480, 1215, 350);
    row("cmdCancel", "frmSkin1", u"キャンセル", 5160, 3480, 1215, 350);
}

void TestSkins::wizard_layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Fixture f;
    f.writeIni({});
    f.start();
    f.openWizard();
    // findChild searches all descendants, so controls nested inside Frame3(0) or Frame3(1) are
    // found by name.
    auto *w = f.wizard()->findChild<QWidget *>(name);
    QVERIFY(w);
    // The direct parent is checked too, so a control in the wrong frame fails even at the right
    // coordinates.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // Rounds to nearest: 255 twips gives 17 pixels, 375 gives 25 and 3495 gives 233.
    const auto px = [](int t) { return int(std::lround(t / 15.0)); };
    QCOMPARE(w->geometry(),
             QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height())));
    // Images and frames are none of these types, so shown stays empty and matches their empty
    // caption; a line edit is compared by its text, which starts empty.
    QString shown;
    if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        shown = b->text();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        shown = e->text();
    QCOMPARE(shown, caption);
}

void TestSkins::wizard_windowAndPictures() {
    Fixture f;
    f.writeIni({});
    f.start();
    f.openWizard();
    shell::FrmSkin1 *w = f.wizard();
    QCOMPARE(w->windowTitle(), QStringLiteral("スキン追加ウィザード"));
    // 432 x 264 pixels is 6480 x 3960 twips at 15 a pixel; an equal minimum and maximum fix the
    // size.
    QCOMPARE(w->size(), QSize(432, 264));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!w->isModal());
    // A customised frame whose title bar offers neither a close button nor minimise and maximise
    // buttons.
    QVERIFY(w->windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    // A fixed position on the screen.
    QCOMPARE(w->pos(), QPoint(168, 241));

    // The welcome title is bold at 12 points; the two page headings below are bold at 9.
    QCOMPARE(w->Label1_0->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(w->Label1_0->font().pointSize(), 12);
    QVERIFY(w->Label1_0->font().bold());
    for (QLabel *l : {w->Label1_1, w->Label1_2}) {
        QCOMPARE(l->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(l->font().pointSize(), 9);
        QVERIFY(l->font().bold());
    }
    // The options stay usable while the wizard is open.
    QVERIFY(!QApplication::activeModalWidget());

    // Each page picture fills its place, drawn for this screen's density.
    for (QLabel *image : {w->Image1_0, w->Image1_1, w->Image1_2}) {
        const QPixmap pm = image->pixmap();
        QVERIFY2(!pm.isNull(), qPrintable(image->objectName()));
        // A device-independent size equal to the label's size means the pixmap's ratio fits its
        // pixel size on this screen.
        QCOMPARE(pm.deviceIndependentSize(), QSizeF(image->size()));
    }
    // Both densities are drawn at their own size, so neither is a scaled copy.
    const QList<std::pair<QString, QSize>> pictures = {
        {"welcome", {74, 225}}, {"add", {57, 42}}, {"delete", {57, 42}}};
    // For each ratio, the picture must have pixel size equal to logical size times the ratio, with
    // that ratio set, and the resource for that ratio must already be that size. The add picture
    // at ratio 2, for example, is 114 x 84 both ways.
    for (const auto &[name, size] : pictures) {
        for (qreal dpr : {1.0, 2.0}) {
            const QPixmap pm = shell::wizardPicture(name, size, dpr);
            QCOMPARE(pm.size(), size * dpr);
            QCOMPARE(pm.devicePixelRatio(), dpr);
            const QString file = QStringLiteral(":/horlane/wizard/%1%2.jpg")
                                     .arg(name, dpr > 1 ? QStringLiteral("@2x") : QString());
            QCOMPARE(QImage(file).size(), size * dpr);
        }
    }
}

void TestSkins::wizard_opensFresh() {
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}, {"B", "/p/b.jpg"}});
    f.start();
    // Twice: whatever the last one did, the next opening starts afresh.
    for (const char *closeBy : {"finish", "cancel"}) {
        f.openWizard();
        shell::FrmSkin1 *w = f.wizard();
        QCOMPARE(pageOf(w), QStringLiteral("welcome"));
        QVERIFY(w->optSkin_0->isChecked());
        QVERIFY(!w->optSkin_1->isChecked());
        QCOMPARE(w->txtSkinName->text(), QString());
        QCOMPARE(w->txtSkinWhere->text(), QString());
        QCOMPARE(f.deleteList(), QStringList({"A", "B"}));
        QCOMPARE(w->lstSkin->selectedItems().size(), 0);
        QVERIFY(!w->cmdBack->isEnabled());
        QCOMPARE(w->cmdNext->text(), kNext);

        f.click(w->optSkin_1);
        f.click(w->cmdNext);
        // setCurrentRow only selects; Delete is never pressed, so finishing or cancelling leaves
        // the list as it was.
        w->lstSkin->setCurrentRow(0);
        if (QByteArray(closeBy) == "finish")
            f.click(w->cmdNext);
        else
            f.click(w->cmdCancel);
        QCOMPARE(pageOf(f.wizard()), QStringLiteral("closed"));
        QCOMPARE(f.listEntries(), QStringList({"A", "B"}));
    }
}

void TestSkins::wizard_pages_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("backEnabled");

    // finish sets both whether Back is enabled and whether Next reads kFinish; the two coincide on
    // the add and delete pages.
    const auto row = [](const char *name, const char *actions, const char *page, bool finish) {
        QTest::newRow(name) << QString::fromLatin1(actions).split(' ', Qt::SkipEmptyParts)
                            << QString::fromLatin1(page) << (finish ? kFinish : kNext) << finish;
    };
    row("opened", "", "welcome", false);
    row("next with add", "next", "adding", true);
    row("next with delete", "delete next", "deleting", true);
    row("back from adding", "next back", "welcome", false);
    row("back from deleting", "delete next back", "welcome", false);
    row("back, then the other page", "next back delete next", "deleting", true);
    row("back twice", "next back back", "welcome", false);
    // Finishing the add page with no name shows a box and stays on that page.
    row("finish adding without a name stays", "next next", "adding", true);
    row("finish deleting closes", "delete next next", "closed", false);
    row("cancel on welcome", "cancel", "closed", false);
    row("cancel on adding", "next cancel", "closed", false);
    row("cancel on deleting", "delete next cancel", "closed", false);
    row("escape on welcome", "esc", "closed", false);
    row("escape on adding, in the name field", "next esc", "closed", false);
    row("escape on deleting, in the list", "delete next esc", "closed", false);
    row("window manager close", "wmclose", "closed", false);
}

void TestSkins::wizard_pages() {
    QFETCH(QStringList, actions);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QFETCH(bool, backEnabled);
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}});
    f.start();
    f.openWizard();
    // A QPointer, because closing deletes the wizard and a plain pointer would dangle.
    QPointer<shell::FrmSkin1> w = f.wizard();
    for (const QString &a : actions) {
        // Checked before each action, so a script that closes too early fails with the action's
        // name.
        QVERIFY2(w && w->isVisible(), qPrintable(a));
        if (a == "next")
            f.click(w->cmdNext);
        else if (a == "back")
            f.click(w->cmdBack);
        else if (a == "delete")
            f.click(w->optSkin_1);
        else if (a == "cancel")
            f.click(w->cmdCancel);
        else if (a == "wmclose")
            w->close();
        else if (a == "esc") {
            // Escape goes to a widget on the current page: the name field, the list, or the add
            // option on the welcome page.
            QWidget *focus = !w->fraSkin2_0->isHidden()   ? w->txtSkinName
                             : !w->fraSkin2_1->isHidden() ? static_cast<QWidget *>(w->lstSkin)
                                                          : w->optSkin_0;
            QTest::keyClick(focus, Qt::Key_Escape);
        }
    }
    QCOMPARE(pageOf(w), page);
    if (page == "closed") {
        // Closing deletes the window; nothing in the table changed.
        QTRY_VERIFY(!w);
        QVERIFY(!f.wizard());
        QCOMPARE(f.listEntries(), QStringList{"A"});
        return;
    }
    QCOMPARE(w->cmdNext->text(), caption);
    QCOMPARE(w->cmdBack->isEnabled(), backEnabled);
}

void TestSkins::wizard_emptyName_saysSoAndStays() {
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}});
    f.start();
    f.toAddPage("", f.dir.filePath("x.jpg"));
    f.click(f.wizard()->cmdNext);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QStringLiteral("スキン名が指定されていません"));
    QCOMPARE(f.boxes.shown[0].title, QStringLiteral("Horlane"));
    QCOMPARE(f.boxes.shown[0].icon, BoxIcon::Information);
    QCOMPARE(f.boxes.shown[0].buttons, BoxButtons::Ok);
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("adding"));
    QCOMPARE(f.wizard()->txtSkinWhere->text(), f.dir.filePath("x.jpg"));
    QCOMPARE(f.listEntries(), QStringList{"A"});
    // Slot 1 is still empty: nothing was registered.
    QCOMPARE(f.app->skins()->table()[1], core::SkinSlot{});
}

void TestSkins::wizard_tenSkinLimit() {
    Fixture f;
    QList<core::SkinSlot> nine;
    for (int i = 0; i < 9; ++i)
        nine.append({QStringLiteral("S%1").arg(i), QStringLiteral("/p/%1.jpg").arg(i)});
    f.writeIni(nine);
    f.start();

    // With nine slots filled, the tenth add fills slot 9 even with an empty path, bringing the
    // list to 10 entries.
    f.toAddPage("Tenth", "");
    f.click(f.wizard()->cmdNext);
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("closed"));
    QCOMPARE(f.cboUI()->count(), 10);
    QCOMPARE(f.app->skins()->table()[9], (core::SkinSlot{"Tenth", ""}));

    // An eleventh add is refused with a box, the wizard stays on the add page, and slot 9 still
    // holds Tenth.
    f.toAddPage("Eleventh", "/p/11.jpg");
    f.click(f.wizard()->cmdNext);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QStringLiteral("スキンは10個までしか設定できません"));
    QCOMPARE(f.boxes.shown[0].title, QStringLiteral("Horlane"));
    QCOMPARE(f.boxes.shown[0].icon, BoxIcon::Exclamation);
    QCOMPARE(f.boxes.shown[0].buttons, BoxButtons::Ok);
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("adding"));
    QCOMPARE(f.cboUI()->count(), 10);
    QCOMPARE(f.app->skins()->table()[9], (core::SkinSlot{"Tenth", ""}));

    // An empty name is reported first, even when the table is full.
    f.wizard()->txtSkinName->clear();
    f.click(f.wizard()->cmdNext);
    QCOMPARE(f.boxes.shown.size(), 2);
    QCOMPARE(f.boxes.shown[1].text, QStringLiteral("スキン名が指定されていません"));
}

// Adding shows the new 40 x 12 picture at once, while the current path and the list's selection
// stay on Sea. After restart Sea's 20 x 10 picture returns, because the saved UISet is still Sea's
// path.
void TestSkins::wizard_add_registersAndShowsAtOnce() {
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    const QString sky = f.picture("sky.jpg", {40, 12}, QColor(30, 90, 200));
    f.writeIni({{"Sea", sea}}, sea);
    f.start();
    f.pick(0);
    f.toAddPage(QStringLiteral("青空"), sky);
    f.click(f.wizard()->cmdNext);
    QVERIFY(f.boxes.shown.isEmpty());
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("closed"));
    QCOMPARE(f.listEntries(), QStringList({"Sea", "青空"}));
    QCOMPARE(f.app->skins()->table()[1], (core::SkinSlot{"青空", sky}));
    // Shown at once, but the current skin and the list's selection stay.
    QCOMPARE(f.main()->picture().size(), QSize(40, 12));
    QCOMPARE(f.app->skins()->currentPath(), sea);
    QCOMPARE(f.cboUI()->currentIndex(), 0);

    f.restart();
    QCOMPARE(f.ini("UISet"), sea);
    QCOMPARE(f.ini("SkinDummy1"), QStringLiteral("青空"));
    QCOMPARE(f.ini("SkinDummy11"), sky);
    QCOMPARE(f.listEntries(), QStringList({"Sea", "青空"}));
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));
    // Picking the new entry makes it current.
    f.pick(1);
    QCOMPARE(f.app->skins()->currentPath(), sky);
}

// reported: a box naming the path is expected; plainAfter: the picture is cleared rather than
// kept.
void TestSkins::wizard_add_pictureThatCannotShow_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<bool>("plainAfter");
    QTest::newRow("missing file") << "gone.jpg" << true << false;
    QTest::newRow("not a picture") << "notes.jpg" << true << false;
    QTest::newRow("a FIFO") << "pipe.jpg" << true << false;
    QTest::newRow("empty path: plain at once") << "" << false << true;
}

void TestSkins::wizard_add_pictureThatCannotShow() {
    QFETCH(QString, file);
    QFETCH(bool, reported);
    QFETCH(bool, plainAfter);
    Fixture f;
    const QString sea = f.picture("sea.png", {20, 10}, Qt::blue);
    const QString path = file.isEmpty() ? QString() : f.dir.filePath(file);
    if (file == "notes.jpg") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("not a picture\n");
    } else if (file == "pipe.jpg") {
        f.fifo(file);
    }
    f.writeIni({{"Sea", sea}}, sea);
    f.start();
    f.toAddPage("New", path);
    {
        // Finishing reads the new picture to show it at once, which for the FIFO could block,
        // hence the watchdog around the click.
        Watchdog dog(QStringLiteral("finishing with ") + path);
        f.click(f.wizard()->cmdNext);
    }

    // Registered all the same, and the wizard closes.
    QCOMPARE(f.listEntries(), QStringList({"Sea", "New"}));
    // Registered with the path as typed even when it cannot be read.
    QCOMPARE(f.app->skins()->table()[1], (core::SkinSlot{"New", path}));
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("closed"));
    QCOMPARE(f.app->skins()->currentPath(), sea);
    // An unreadable file leaves Sea's picture shown; an empty path clears it, and no box appears.
    QCOMPARE(f.main()->picture().isNull(), plainAfter);
    if (!plainAfter)
        QCOMPARE(f.main()->picture().size(), QSize(20, 10));
    QCOMPARE(f.boxes.shown.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(f.boxes.shown[0].title, QStringLiteral("Horlane"));
        QVERIFY(f.boxes.shown[0].text.endsWith("\r\n\r\n" + path));
        QCOMPARE(f.boxes.shown[0].icon, BoxIcon::Exclamation);
    }
}

void TestSkins::wizard_delete_rebuildsAndLastsPastRestart_data() {
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("delete B of A, B, C") << QStringList{"B"} << QStringList{"A", "C"};
    QTest::newRow("delete C") << QStringList{"C"} << QStringList{"A", "B"};
    QTest::newRow("delete all") << QStringList{"A", "B", "C"} << QStringList{};
    QTest::newRow("finish without deleting") << QStringList{} << QStringList{"A", "B", "C"};
}

// Deletions take effect only on Finish. The table then holds the remaining skins in their old
// order, and the other slots are empty.
void TestSkins::wizard_delete_rebuildsAndLastsPastRestart() {
    QFETCH(QStringList, remove);
    QFETCH(QStringList, list);
    Fixture f;
    const QString a = f.picture("a.png", {20, 10}, Qt::red);
    const QMap<QString, QString> paths = {{"A", a}, {"B", "/p/b.jpg"}, {"C", "/p/c.jpg"}};
    f.writeIni({{"A", a}, {"B", "/p/b.jpg"}, {"C", "/p/c.jpg"}});
    f.start();
    f.pick(0);
    f.toDeletePage();
    for (const QString &name : remove)
        f.deleteEntry(name);
    QCOMPARE(f.listEntries(), QStringList({"A", "B", "C"})); // nothing changes before Finish
    f.click(f.wizard()->cmdNext);
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("closed"));
    QCOMPARE(f.listEntries(), list);
    // The list loses its selection when rebuilt, even when the selected A survives.
    QCOMPARE(f.cboUI()->currentIndex(), -1);
    // Every one of kSkinSlots slots is compared, so the slots after the survivors must be empty
    // SkinSlots.
    for (int i = 0; i < core::kSkinSlots; ++i) {
        const core::SkinSlot expected =
            i < list.size() ? core::SkinSlot{list[i], paths[list[i]]} : core::SkinSlot{};
        QCOMPARE(f.app->skins()->table()[i], expected);
    }
    // The picture shown and the current skin stay, even when their skin was deleted.
    QCOMPARE(f.app->skins()->currentPath(), a);
    QCOMPARE(f.main()->picture().size(), QSize(20, 10));

    f.restart();
    QCOMPARE(f.listEntries(), list);
    for (int i = 0; i < core::kSkinSlots; ++i)
        QCOMPARE(f.ini(QStringLiteral("SkinDummy%1").arg(i)), i < list.size() ? list[i] : "");
    // UISet is still A's path, whether or not A was deleted.
    QCOMPARE(f.ini("UISet"), a);
}

void TestSkins::wizard_delete_equalNames_removesThePickedEntry_data() {
    QTest::addColumn<QList<core::SkinSlot>>("table");
    QTest::addColumn<QList<int>>("rows"); // deleted one after the other
    QTest::addColumn<QList<core::SkinSlot>>("expected");
    const core::SkinSlot a1{"A", "/p/a1.jpg"}, a2{"A", "/p/a2.jpg"}, b{"B", "/p/b.jpg"};
    // Two entries share the name A with different paths, so the expected table shows which slot
    // went: the one at the clicked row, not the first with that name.
    QTest::newRow("first of two") << QList{a1, a2, b} << QList{0} << QList{a2, b};
    QTest::newRow("second of two") << QList{a1, a2, b} << QList{1} << QList{a1, b};
    QTest::newRow("first of two apart") << QList{a1, b, a2} << QList{0} << QList{b, a2};
    QTest::newRow("second of two apart") << QList{a1, b, a2} << QList{2} << QList{a1, b};
    QTest::newRow("the other skin") << QList{a1, b, a2} << QList{1} << QList{a1, a2};
    QTest::newRow("both") << QList{a1, b, a2} << QList{0, 1} << QList{b};
}

void TestSkins::wizard_delete_equalNames_removesThePickedEntry() {
    QFETCH(QList<core::SkinSlot>, table);
    QFETCH(QList<int>, rows);
    QFETCH(QList<core::SkinSlot>, expected);
    Fixture f;
    f.writeIni(table);
    f.start();
    f.toDeletePage();
    for (int row : rows)
        f.deleteRow(row);
    f.click(f.wizard()->cmdNext);
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("closed"));
    QStringList names;
    for (const core::SkinSlot &s : expected)
        names << s.name;
    QCOMPARE(f.listEntries(), names);
    for (int i = 0; i < core::kSkinSlots; ++i)
        QCOMPARE(f.app->skins()->table()[i], i < expected.size() ? expected[i] : core::SkinSlot{});
    // Each kept skin shows its own picture when chosen.
    f.restart();
    // The table restored from the file keeps the same paths in the same order.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(f.app->skins()->table()[i], expected[i]);
}

void TestSkins::wizard_deleteButton_needsASelection() {
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}, {"B", "/p/b.jpg"}, {"C", "/p/c.jpg"}});
    f.start();
    f.toDeletePage();
    // Nothing is selected yet, so this press removes nothing.
    f.click(f.wizard()->cmdDelete);
    QCOMPARE(f.deleteList(), QStringList({"A", "B", "C"}));
    f.deleteEntry("A");
    QCOMPARE(f.deleteList(), QStringList({"B", "C"}));
    // The next name is not picked in its place: another press removes nothing.
    QCOMPARE(f.wizard()->lstSkin->selectedItems().size(), 0);
    // After a deletion no other name is selected, so this press also removes nothing, and no box
    // appears at any point.
    f.click(f.wizard()->cmdDelete);
    QCOMPARE(f.deleteList(), QStringList({"B", "C"}));
    QVERIFY(f.boxes.shown.isEmpty());
}

void TestSkins::wizard_deletionsForgottenUnlessFinished() {
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}, {"B", "/p/b.jpg"}});
    f.start();
    // Back keeps the delete list as it was left...
    f.toDeletePage();
    f.deleteEntry("A");
    f.click(f.wizard()->cmdBack);
    f.click(f.wizard()->cmdNext);
    // Back then Next keeps A's pending deletion on the delete page.
    QCOMPARE(f.deleteList(), QStringList{"B"});
    // ...but adding instead forgets it.
    f.click(f.wizard()->cmdBack);
    f.click(f.wizard()->optSkin_0);
    f.click(f.wizard()->cmdNext);
    QTest::keyClicks(f.wizard()->txtSkinName, "C");
    f.click(f.wizard()->cmdNext);
    // Finishing the add registered C and dropped A's pending deletion, so all three remain.
    QCOMPARE(f.listEntries(), QStringList({"A", "B", "C"}));

    f.toDeletePage();
    f.deleteEntry("B");
    // Cancel drops B's pending deletion; slot 1 is still B with its path.
    f.click(f.wizard()->cmdCancel);
    QCOMPARE(f.listEntries(), QStringList({"A", "B", "C"}));
    QCOMPARE(f.app->skins()->table()[1], (core::SkinSlot{"B", "/p/b.jpg"}));
}

void TestSkins::wizard_browse_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("a picture chosen") << "sky.jpg";
    QTest::newRow("cancelled") << "";
}

void TestSkins::wizard_browse() {
    QFETCH(QString, answer);
    Fixture f;
    const QString chosen = answer.isEmpty() ? QString() : f.picture(answer, {8, 8}, Qt::blue);
    f.writeIni({});
    f.start();
    f.toAddPage("Sky", "typed before");
    // The chooser starts in the current folder. Browsing then moves that folder, and cleanup sets
    // it back.
    const QString startDir = QDir::currentPath();
    // f.files records each chooser shown and returns the queued answers in order; an empty answer
    // acts as cancelling the chooser.
    f.files.answers << chosen;
    f.click(f.wizard()->cmdSkinWhere);
    QCOMPARE(f.files.shown.size(), 1);
    QCOMPARE(f.files.shown[0].owner, f.wizard());
    QCOMPARE(f.files.shown[0].startDir, startDir);
    // Two filters, JPG files and all files, with the display names compared exactly, half-width
    // katakana included.
    QCOMPARE(f.files.shown[0].filter.size(), 2);
    QCOMPARE(f.files.shown[0].filter[0].displayName, QStringLiteral("JPGﾌｧｲﾙ(*.JPG)"));
    QCOMPARE(f.files.shown[0].filter[0].pattern, QStringLiteral("*.jpg"));
    QCOMPARE(f.files.shown[0].filter[1].displayName, QStringLiteral("全てのﾌｧｲﾙ(*.*)"));
    QCOMPARE(f.files.shown[0].filter[1].pattern, QStringLiteral("*.*"));
    // A cancelled chooser empties the field.
    QCOMPARE(f.wizard()->txtSkinWhere->text(), chosen);
    QCOMPARE(pageOf(f.wizard()), QStringLiteral("adding"));
    if (!chosen.isEmpty()) {
        // The chosen file's folder is where the next chooser starts.
        f.files.answers << QString();
        f.click(f.wizard()->cmdSkinWhere);
        QCOMPARE(f.files.shown[1].startDir, QFileInfo(chosen).absolutePath());
    }
}

void TestSkins::wizard_secondPress_bringsOpenWizardForward_data() {
    QTest::addColumn<bool>("minimised");
    QTest::newRow("open") << false;
    // The window manager may offer to minimise it; with no task-bar entry the button is the
    // only way back.
    QTest::newRow("minimised") << true;
}

void TestSkins::wizard_secondPress_bringsOpenWizardForward() {
    QFETCH(bool, minimised);
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}, {"B", "/p/b.jpg"}});
    f.start();
    f.toDeletePage();
    QPointer<shell::FrmSkin1> first = f.wizard();
    f.deleteEntry("A");
    // Minimising is optional: the second press must restore the wizard whether or not it was
    // minimised.
    if (minimised) {
        first->showMinimized();
        // QTRY_VERIFY, because the minimised state may only appear after the window system
        // answers.
        QTRY_VERIFY(first->isMinimized());
    }
    f.click(f.ui().cmdSkinWizard);
    // The same object as before, still on the delete page with A's pending deletion and Back
    // enabled.
    QCOMPARE(f.wizard(), first.data());
    QVERIFY(!first->isMinimized());
    QVERIFY(first->isVisible());
    QCOMPARE(pageOf(first), QStringLiteral("deleting"));
    QCOMPARE(first->cmdNext->text(), kFinish);
    QVERIFY(first->cmdBack->isEnabled());
    QCOMPARE(f.deleteList(), QStringList{"B"});
    // Exactly one visible frmSkin1 among the top-level windows: the press did not open a second
    // wizard.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(
        std::count_if(windows.begin(), windows.end(),
                      [](QWidget *w) { return w->objectName() == "frmSkin1" && w->isVisible(); }),
        1);
}

// Exiting with a wizard open counts one quit and closes the wizard; the file keeps A and B, as the
// pending deletion was never finished.
void TestSkins::wizard_exitClosesItUnchanged() {
    Fixture f;
    f.writeIni({{"A", "/p/a.jpg"}, {"B", "/p/b.jpg"}});
    f.start();
    f.toDeletePage();
    QPointer<shell::FrmSkin1> w = f.wizard();
    f.deleteEntry("A");
    f.main()->mnuExitItem->trigger();
    QCOMPARE(f.quits, 1);
    QVERIFY(!w || !w->isVisible());
    QCOMPARE(f.ini("SkinDummy0"), QStringLiteral("A"));
    QCOMPARE(f.ini("SkinDummy1"), QStringLiteral("B"));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Keeps the application alive when tests close windows, including the clock window during
    // restart().
    QApplication::setQuitOnLastWindowClosed(false);
    // The font the forms' places were drawn for, as the program sets it.
    shell::installUiFont();
    TestSkins t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_skins.moc"
