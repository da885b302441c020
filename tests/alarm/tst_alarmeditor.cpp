/*
 * Drives the alarm tab's editor through an AlarmTabFixture and checks the results. It types,
 * pastes, presses keys and clicks on the editor's line edits and buttons, then checks field texts,
 * spinner values, list rows, whether the watcher is on, and the message boxes the fixture records.
 * Helpers find a field by object name and its paired spinner, and replay scripted action strings
 * in order. Each data-driven slot pairs a _data method that fills columns with a body that fetches
 * them. Every body builds a fresh fixture, so no field text, list entry or queued answer carries
 * over between rows.
 */
#include "AlarmTabFixture.h"

#include <QApplication>
#include <QClipboard>

using namespace horlane;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

// Returns null when no QLineEdit has that name; only fields_keepInRangeWhileEdited checks for that
// before use.
QLineEdit *field(AlarmTabFixture &f, const QString &name) {
    return f.form.findChild<QLineEdit *>(name);
}
// Finds the spinner paired with a field by overwriting the first three characters of its name, so
// "txtMonth" becomes "vsbMonth"; the result is not checked for null by its callers.
shell::Spinner *spinnerOf(AlarmTabFixture &f, const QString &fieldName) {
    QString name = fieldName;
    name.replace(0, 3, QStringLiteral("vsb"));
    return f.form.findChild<shell::Spinner *>(name);
}

// Plays one of the actions a user takes in a field: "type:xy", "paste:xy", or a key name.
void act(QLineEdit *e, const QString &action) {
    e->setFocus();
    if (action.startsWith("type:")) {
        QTest::keyClicks(e, action.mid(5));
    } else if (action.startsWith("paste:")) {
        // The text goes through the system clipboard and the paste shortcut, so the field sees the
        // whole pasted text at once; a row such as "1a" is then refused as a whole rather than
        // character by character.
        QGuiApplication::clipboard()->setText(action.mid(6));
        QTest::keySequence(e, QKeySequence::Paste);
    } else if (action == "selectAll") {
        e->selectAll();
    } else if (action == "selectLast") {
        // Moves to the end without selecting, then steps back one character with the selection
        // kept, so the last digit is selected and the next typed digit replaces it: "2000" with
        // "type:5" becomes "2005".
        e->end(false);
        e->cursorBackward(true, 1);
    } else {
        // Built once on first use. An unknown name fails the test with the name as the message and
        // returns from act before any key is sent.
        static const QMap<QString, Qt::Key> keys{{"home", Qt::Key_Home},
                                                 {"end", Qt::Key_End},
                                                 {"backspace", Qt::Key_Backspace},
                                                 {"up", Qt::Key_Up},
                                                 {"down", Qt::Key_Down}};
        QVERIFY2(keys.contains(action), qPrintable(action));
        QTest::keyClick(e, keys[action]);
    }
}

// Checks all four recorded properties of one shown box; text and title come in as UTF-16 literals,
// so non-ASCII strings compare exactly.
void compareBox(const FakeMessageBoxes::Shown &box, const char16_t *text, const char16_t *title,
                BoxIcon icon, BoxButtons buttons) {
    QCOMPARE(box.text, QString::fromUtf16(text));
    QCOMPARE(box.title, QString::fromUtf16(title));
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, buttons);
}

} // namespace

class TestAlarmEditor : public QObject {
    Q_OBJECT
private slots:
    void load_showsThePresentMoment();
    void fields_keepInRangeWhileEdited_data();
    void fields_keepInRangeWhileEdited();
    void spinnerArrows_stepTheField_data();
    void spinnerArrows_stepTheField();
    void dayLimit_followsMonthAndYearAtTheNextDayChange_data();
    void dayLimit_followsMonthAndYearAtTheNextDayChange();
    void day31_keptWhenMonthChangesTo4();
    void apply_appendsWithoutLeadingZerosAndSwitchesOn();
    void apply_refusals_data();
    void apply_refusals();
    void deleteSelected_data();
    void deleteSelected();
    void enterInMessage_movesFocusAddsNothing();
    void clear_showsPresentMomentKeepsList();
};

void TestAlarmEditor::load_showsThePresentMoment() {
    AlarmTabFixture f;
    QCOMPARE(f.ui.txtYear->text(), "2000");
    QCOMPARE(f.ui.txtMonth->text(), "6");
    QCOMPARE(f.ui.txtDate->text(), "1");
    QCOMPARE(f.ui.txtHour->text(), "9");
    QCOMPARE(f.ui.txtMinute->text(), "5");
    QCOMPARE(f.ui.vsbMinute->fieldValue(), 5);
    QCOMPARE(f.ui.vsbMonth->fieldValue(), 6);
    QVERIFY(f.ui.txtMessage->text().isEmpty());
    QVERIFY(!f.alarms.watcher()->isOn());
}

// The start text is set first, then each action runs in order; text is what the field must finally
// show and value is what its spinner must hold. The rows show that the spinner rewrites the field
// only when its own value changes: typing "05" over "7" moves the spinner to 5, which writes "5",
// while a "0" typed before the 5 it already holds stays as "05".
void TestAlarmEditor::fields_keepInRangeWhileEdited_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("month 0 becomes 1") << "txtMonth"
                                       << "6" << QStringList{"selectAll", "type:0"} << "1" << 1;
    QTest::newRow("month 13 becomes 12") << "txtMonth"
                                         << "1" << QStringList{"end", "type:3"} << "12" << 12;
    QTest::newRow("month emptied becomes 1") << "txtMonth"
                                             << "6" << QStringList{"end", "backspace"} << "1" << 1;
    // From "0" the spinner already reads 0, so emptying changes nothing and the field stays empty.
    // From "7" the empty text moves the spinner to 0, and it writes "0".
    QTest::newRow("hour 0 emptied stays empty")
        << "txtHour"
        << "0" << QStringList{"end", "backspace"} << "" << 0;
    QTest::newRow("hour 7 emptied becomes 0") << "txtHour"
                                              << "7" << QStringList{"end", "backspace"} << "0" << 0;
    // Typing over all of "2050" leaves the single digit "5", which is below the year's range and
    // is replaced by "2000"; a year can only be changed one digit at a time, as the next row does.
    QTest::newRow("year typed over becomes 2000")
        << "txtYear"
        << "2050" << QStringList{"selectAll", "type:5"} << "2000" << 2000;
    QTest::newRow("year changed digit by digit")
        << "txtYear"
        << "2000" << QStringList{"selectLast", "type:5"} << "2005" << 2005;
    QTest::newRow("second zero in the minute gives 00")
        << "txtMinute"
        << "0" << QStringList{"end", "type:0"} << "00" << 0;
    QTest::newRow("0 before a 5 the spinner holds stays")
        << "txtMinute"
        << "5" << QStringList{"home", "type:0"} << "05" << 5;
    QTest::newRow("05 typed from 0 becomes 5")
        << "txtMinute"
        << "7" << QStringList{"selectAll", "type:05"} << "5" << 5;
    QTest::newRow("letters refused") << "txtMonth"
                                     << "6" << QStringList{"end", "type:a-+ "} << "6" << 6;
    QTest::newRow("pasted digits taken")
        << "txtMonth"
        << "1" << QStringList{"selectAll", "paste:11"} << "11" << 11;
    QTest::newRow("pasted text with a letter refused")
        << "txtMonth"
        << "6" << QStringList{"selectAll", "paste:1a"} << "6" << 6;
    // Rejected by the digits-only check before any clamping, so the text stays "6" instead of
    // becoming "0".
    QTest::newRow("pasted negative number refused")
        << "txtMinute"
        << "6" << QStringList{"selectAll", "paste:-5"} << "6" << 6;
    // An arrow first writes the stepped number, such as 2101, and the range rule then puts it
    // back, so the text is unchanged.
    QTest::newRow("up on year 2100 stays") << "txtYear"
                                           << "2100" << QStringList{"up"} << "2100" << 2100;
    QTest::newRow("down on year 2000 stays") << "txtYear"
                                             << "2000" << QStringList{"down"} << "2000" << 2000;
    QTest::newRow("down on minute 0 stays") << "txtMinute"
                                            << "0" << QStringList{"down"} << "0" << 0;
    QTest::newRow("up on month 12 stays") << "txtMonth"
                                          << "12" << QStringList{"up"} << "12" << 12;
    // "home" then "type:0" gives "05" with the spinner at 5; "up" then writes "6", and the leading
    // zero is gone.
    QTest::newRow("up on 05 gives 6") << "txtMinute"
                                      << "5" << QStringList{"home", "type:0", "up"} << "6" << 6;
    QTest::newRow("up on an emptied hour gives 1")
        << "txtHour"
        << "0" << QStringList{"end", "backspace", "up"} << "1" << 1;
    QTest::newRow("down on an emptied minute gives 0")
        << "txtMinute"
        << "0" << QStringList{"end", "backspace", "down"} << "0" << 0;
}

void TestAlarmEditor::fields_keepInRangeWhileEdited() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QStringList, actions);
    QFETCH(QString, text);
    QFETCH(int, value);
    AlarmTabFixture f;
    QLineEdit *e = field(f, name);
    QVERIFY(e);
    e->setText(start);
    // Confirms that the start text itself was kept as set, so each row's actions begin from a
    // known text.
    QCOMPARE(e->text(), start);
    for (const QString &a : actions)
        act(e, a);
    QCOMPARE(e->text(), text);
    QCOMPARE(spinnerOf(f, name)->fieldValue(), value);
}

void TestAlarmEditor::spinnerArrows_stepTheField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("upArrow");
    QTest::addColumn<QString>("text");
    QTest::newRow("month up") << "txtMonth"
                              << "6" << true << "7";
    QTest::newRow("month down") << "txtMonth"
                                << "6" << false << "5";
    QTest::newRow("year up at the top end") << "txtYear"
                                            << "2100" << true << "2100";
    QTest::newRow("minute down from 05") << "txtMinute"
                                         << "05" << false << "4";
}

void TestAlarmEditor::spinnerArrows_stepTheField() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(bool, upArrow);
    QFETCH(QString, text);
    AlarmTabFixture f;
    field(f, name)->setText(start);
    shell::Spinner *s = spinnerOf(f, name);
    // Clicks halfway across the spinner, 2 px from its top for the up arrow or 3 px from its
    // bottom for the down arrow. From "05" the down arrow steps the spinner's 5 to 4.
    const QPoint arrow(s->width() / 2, upArrow ? 2 : s->height() - 3);
    QTest::mouseClick(s, Qt::LeftButton, {}, arrow);
    QCOMPARE(field(f, name)->text(), text);
}

void TestAlarmEditor::dayLimit_followsMonthAndYearAtTheNextDayChange_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("limit");
    // 2000 and 2096 are leap years but 2100 is not, as it is divisible by 100 and not by 400.
    QTest::newRow("February 2000") << "2"
                                   << "2000" << 29;
    QTest::newRow("February 2096") << "2"
                                   << "2096" << 29;
    QTest::newRow("February 2100") << "2"
                                   << "2100" << 28;
    QTest::newRow("February 2001") << "2"
                                   << "2001" << 28;
    QTest::newRow("April") << "4"
                           << "2001" << 30;
    QTest::newRow("January") << "1"
                             << "2001" << 31;
}

// The day's upper bound is recalculated only when the day itself changes. Setting month and year
// leaves June's 30 in place, and the "up" on the day moves it from 20 to 21, which brings in the
// new limit. Typing "31" is then clamped to that limit: February 2001 shows "28".
void TestAlarmEditor::dayLimit_followsMonthAndYearAtTheNextDayChange() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, limit);
    AlarmTabFixture f;
    f.ui.txtDate->setText("20");
    f.ui.txtMonth->setText(month);
    f.ui.txtYear->setText(year);
    QCOMPARE(f.ui.vsbDate->upperBound(), 30); // June's, until the day changes
    act(f.ui.txtDate, "up");
    QCOMPARE(f.ui.vsbDate->upperBound(), limit);
    // The next day typed is kept within it.
    act(f.ui.txtDate, "selectAll");
    act(f.ui.txtDate, "type:31");
    QCOMPARE(f.ui.txtDate->text(), QString::number(limit));
}

void TestAlarmEditor::day31_keptWhenMonthChangesTo4() {
    AlarmTabFixture f;
    // January first, so the day limit is January's when the day is typed.
    f.ui.txtMonth->setText("1");
    f.ui.txtDate->setText("2");
    // Day 31 passes because the limit is January's 31 at this point.
    f.applyAlarm({"2000", "1", "31", "0", "0"}, "first");
    QCOMPARE(f.ui.txtDate->text(), "31");
    // The month change alone does not recheck the day, so "31" survives; the list then takes
    // "2000/4/31" as written, a day that does not exist.
    f.ui.txtMonth->setText("4");
    QCOMPARE(f.ui.txtDate->text(), "31");
    f.ui.txtMessage->setText("never");
    QTest::mouseClick(f.ui.cmdAlarmOk, Qt::LeftButton);
    QCOMPARE(f.rows(), QStringList({"2000/1/31 0:0 first", "2000/4/31 0:0 never"}));
}

// The minute first shows "05" only briefly: typing "5" after "0" moves the spinner from 0 to 5 and
// writes "5". "07" set directly becomes "7" for the same reason, since the hour's spinner moves
// away from 9. Applying then stores the texts without leading zeros, "7:5", and it accepts the
// same time and message twice.
void TestAlarmEditor::apply_appendsWithoutLeadingZerosAndSwitchesOn() {
    AlarmTabFixture f;
    f.ui.txtMinute->setText("0");
    act(f.ui.txtMinute, "end");
    act(f.ui.txtMinute, "type:5"); // "05": the spinner moves from 0 to 5 and writes "5"
    act(f.ui.txtMinute, "home");
    act(f.ui.txtMinute, "type:0"); // now "05" stays
    QCOMPARE(f.ui.txtMinute->text(), "05");
    f.ui.txtHour->setText("07");
    QCOMPARE(f.ui.txtHour->text(), "7");
    f.ui.txtMessage->setText(QString::fromUtf16(u"会議"));
    QTest::mouseClick(f.ui.cmdAlarmOk, Qt::LeftButton);
    QTest::mouseClick(f.ui.cmdAlarmOk, Qt::LeftButton); // the message is gone: a box
    f.ui.txtMessage->setText(QString::fromUtf16(u"会議"));
    QTest::mouseClick(f.ui.cmdAlarmOk, Qt::LeftButton);
    QCOMPARE(f.rows(), QStringList({QString::fromUtf16(u"2000/6/1 7:5 会議"),
                                    QString::fromUtf16(u"2000/6/1 7:5 会議")}));
    QVERIFY(f.ui.txtMessage->text().isEmpty());
    QCOMPARE(f.ui.txtMinute->text(), "05"); // the fields keep their texts
    QVERIFY(f.alarms.watcher()->isOn());
    // The one box is the empty-message box from the second click.
    QCOMPARE(f.boxes.shown.size(), 1);
}

// The rows fix the order of the checks. An empty message shows its box even when the hour is empty
// or the list is full. An empty hour with a message refuses silently, ahead of the full-list box.
// Five entries count as a full list.
void TestAlarmEditor::apply_refusals_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("emptyHour");
    QTest::addColumn<int>("box"); // 0 none, 1 empty message, 2 list full

    QTest::newRow("empty message") << 0 << "" << false << 1;
    QTest::newRow("empty message before full list") << 5 << "" << false << 1;
    QTest::newRow("empty message and hour") << 0 << "" << true << 1;
    QTest::newRow("empty hour says nothing") << 0 << "x" << true << 0;
    QTest::newRow("empty hour before full list") << 5 << "x" << true << 0;
    QTest::newRow("full list") << 5 << "x" << false << 2;
}

void TestAlarmEditor::apply_refusals() {
    QFETCH(int, entries);
    QFETCH(QString, message);
    QFETCH(bool, emptyHour);
    QFETCH(int, box);
    AlarmTabFixture f;
    // Entries go straight into the list, not through the editor, so the watcher is still off when
    // the click comes.
    for (int i = 0; i < entries; ++i)
        f.list().append("2000/6/2 9:0", QString::number(i));
    if (emptyHour) {
        // Starts from "0" so the spinner already reads 0; emptying then leaves the text empty
        // rather than having it rewritten to "0".
        f.ui.txtHour->setText("0");
        act(f.ui.txtHour, "end");
        act(f.ui.txtHour, "backspace");
        QCOMPARE(f.ui.txtHour->text(), "");
    }
    f.ui.txtMessage->setText(message);
    QTest::mouseClick(f.ui.cmdAlarmOk, Qt::LeftButton);

    // A refusal leaves the list, the message text and the watcher as they were.
    QCOMPARE(f.list().count(), entries);
    QCOMPARE(f.ui.txtMessage->text(), message);
    QVERIFY(!f.alarms.watcher()->isOn());
    QCOMPARE(f.boxes.shown.size(), box ? 1 : 0);
    if (box == 1)
        compareBox(f.boxes.shown[0], u"メッセージフィールドの値が空です",
                   u"メッセージを入力してください", BoxIcon::Information, BoxButtons::Ok);
    if (box == 2)
        compareBox(f.boxes.shown[0], u"アラームは 5 個までしか設定できません", u"Horlane",
                   BoxIcon::Information, BoxButtons::Ok);
}

// An answer of 0 queues nothing for the fake boxes, and a selected value of -1 selects no row. The
// watcher is switched on before every click, so watcherOn shows it goes off only when the list is
// already empty; deleting the last entry leaves it on.
void TestAlarmEditor::deleteSelected_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("box"); // 0 none, 1 nothing to delete, 2 question
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("watcherOn");

    QTest::newRow("empty list") << 0 << -1 << 0 << 1 << QStringList{} << false;
    QTest::newRow("yes removes the selected")
        << 3 << 1 << int(platform::AnswerYes) << 2 << QStringList{"0", "2"} << true;
    QTest::newRow("no keeps all") << 3 << 1 << int(platform::AnswerNo) << 2
                                  << QStringList{"0", "1", "2"} << true;
    QTest::newRow("yes on the last leaves the watcher on")
        << 1 << 0 << int(platform::AnswerYes) << 2 << QStringList{} << true;
    QTest::newRow("nothing selected does nothing")
        << 2 << -1 << 0 << 0 << QStringList{"0", "1"} << true;
}

void TestAlarmEditor::deleteSelected() {
    QFETCH(int, entries);
    QFETCH(int, selected);
    QFETCH(int, answer);
    QFETCH(int, box);
    QFETCH(QStringList, left);
    QFETCH(bool, watcherOn);
    AlarmTabFixture f;
    for (int i = 0; i < entries; ++i)
        f.list().append("2000/6/2 9:0", QString::number(i));
    f.alarms.watcher()->switchOn();
    if (selected >= 0)
        f.selectRow(selected);
    if (answer)
        f.boxes.answers << answer;
    QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);

    // Each entry's message is its index as text, so this list shows which entries survived and in
    // what order.
    QStringList messages;
    for (int i = 0; i < f.list().count(); ++i)
        messages << f.list().message(i);
    QCOMPARE(messages, left);
    QCOMPARE(f.alarms.watcher()->isOn(), watcherOn);
    QCOMPARE(f.boxes.shown.size(), box ? 1 : 0);
    if (box == 1)
        compareBox(f.boxes.shown[0], u"削除する項目がありません　　", u"Horlane", BoxIcon::Stop,
                   BoxButtons::Ok);
    if (box == 2)
        compareBox(f.boxes.shown[0], u"本当に削除しますか？", u"Horlane", BoxIcon::Question,
                   BoxButtons::YesNo);
}

void TestAlarmEditor::enterInMessage_movesFocusAddsNothing() {
    AlarmTabFixture f;
    // The window must be active for focus to move, so the test waits for that before typing.
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.ui.txtMessage->setFocus();
    QTest::keyClicks(f.ui.txtMessage, "abc");
    QTest::keyClick(f.ui.txtMessage, Qt::Key_Return);
    QCOMPARE(f.ui.txtMessage->text(), "abc");
    QVERIFY(!f.ui.txtMessage->hasFocus());
    // Return neither applies the alarm nor changes the text; it only moves focus to the alarm
    // list.
    QCOMPARE(QApplication::focusWidget(), f.ui.lswAlarm); // the next control that takes focus
}

void TestAlarmEditor::clear_showsPresentMomentKeepsList() {
    AlarmTabFixture f;
    // Applying for February 2001 narrows the day's upper bound to 28, which the clear must not
    // keep.
    f.applyAlarm({"2001", "2", "3", "4", "5"}, "kept");
    QCOMPARE(f.ui.vsbDate->upperBound(), 28); // February 2001's limit
    f.ui.txtMessage->setText("dropped");
    // 31 March: the day must not be held to February's 28.
    f.setLocal(2001, 3, 31, 23, 59, 30);
    QTest::mouseClick(f.ui.cmdClear, Qt::LeftButton);
    const QStringList shown{f.ui.txtYear->text(), f.ui.txtMonth->text(), f.ui.txtDate->text(),
                            f.ui.txtHour->text(), f.ui.txtMinute->text()};
    QCOMPARE(shown, QStringList({"2001", "3", "31", "23", "59"}));
    QVERIFY(f.ui.txtMessage->text().isEmpty());
    // Clear empties the message and refills the date and time fields but leaves the applied entry
    // in the list.
    QCOMPARE(f.rows(), QStringList{"2001/2/3 4:5 kept"});
}

int main(int argc, char **argv) {
    // The tested widgets need a QApplication, so main builds one before running the slots.
    QApplication app(argc, argv);
    TestAlarmEditor t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_alarmeditor.moc"
