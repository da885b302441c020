/*
 * Keeps the alarm tab's five date and time fields in range and turns them into list entries. Each
 * field is a line edit paired with a spinner. A text edit runs the text rule, which either passes
 * an in-range number to the spinner or rewrites the text to the nearer bound. A spinner change
 * writes its value back as text. The day field's upper bound follows the month and year spinners
 * through the day rule. Apply builds the time text, appends it and switches the watcher on; Delete
 * asks first and then removes the row by id.
 */
#include "AlarmEditor.h"

#include "AlarmList.h"
#include "AlarmWatcher.h"

#include "clock/DateTime.h"
#include "shell/Spinner.h"
#include "text/FixedText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QValidator>

namespace horlane::alarm {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::kAppTitle;
using text::text;

namespace {
constexpr char16_t kEmptyMessage[] = u"メッセージフィールドの値が空です";
constexpr char16_t kEmptyMessageTitle[] = u"メッセージを入力してください";
constexpr char16_t kListFull[] = u"アラームは 5 個までしか設定できません";
constexpr char16_t kNothingToDelete[] = u"削除する項目がありません　　";
constexpr char16_t kReallyDelete[] = u"本当に削除しますか？";

// Typed or pasted, only digits reach a date or time field.
class DigitsOnly final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        return isDigitText(input) ? Acceptable : Invalid;
    }
};
} // namespace

AlarmEditor::AlarmEditor(const shell::AlarmPage &page, AlarmList *list, AlarmWatcher *watcher,
                         platform::IClock *clock, platform::IMessageBoxes *boxes, QObject *parent)
    : QObject(parent), m_page(page), m_list(list), m_watcher(watcher), m_clock(clock),
      m_boxes(boxes), m_fields{{{Field::Year, page.txtYear, page.vsbYear},
                                {Field::Month, page.txtMonth, page.vsbMonth},
                                {Field::Day, page.txtDate, page.vsbDate},
                                {Field::Hour, page.txtHour, page.vsbHour},
                                {Field::Minute, page.txtMinute, page.vsbMinute}}} {
    // All five fields share one validator, which the editor owns. An empty text passes it, so a
    // field can be cleared.
    auto *digits = new DigitsOnly(this);
    for (const FieldControls &f : m_fields) {
        const Bounds b = fieldBounds(f.field);
        f.spinner->setBounds(b.lower, b.upper);
        f.text->setValidator(digits);
        f.text->installEventFilter(this);
        // f is captured by value, so each lambda keeps its own copy of the field's controls.
        connect(f.text, &QLineEdit::textChanged, this, [this, f] { textChanged(f); });
        // The spinner rule: the field shows the spinner's value.
        connect(f.spinner, &shell::Spinner::fieldValueChanged, f.text,
                [f](int v) { f.text->setText(QString::number(v)); });
    }
    page.txtMessage->installEventFilter(this);
    connect(page.cmdAlarmOk, &QPushButton::clicked, this, &AlarmEditor::apply);
    connect(page.cmdClear, &QPushButton::clicked, this, &AlarmEditor::clear);
    connect(page.cmdDel, &QPushButton::clicked, this, &AlarmEditor::deleteSelected);
    // A time text is only ever built by Apply.
    page.lswAlarm->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

Bounds AlarmEditor::boundsOf(const FieldControls &f) const {
    // The day's upper bound is the day limit, which lives in its spinner.
    if (f.field == Field::Day)
        return {f.spinner->lowerBound(), f.spinner->upperBound()};
    return fieldBounds(f.field);
}

void AlarmEditor::textChanged(const FieldControls &f) {
    // Example: the month text "13" with bounds 1..12 is replaced by "12". That setText fires
    // textChanged again, and the second run sends 12 to the spinner. An empty text reads as 0:
    // year, month and day become their lower bound, but hour and minute stay empty, which is how
    // Apply can meet an empty time.
    const TextRuleResult r = textRule(f.text->text(), boundsOf(f));
    if (r.replacement)
        f.text->setText(*r.replacement);
    else
        f.spinner->setFieldValue(*r.spinnerValue);
    // Only a day edit re-derives the day limit from the month and year spinners.
    if (f.field == Field::Day)
        runDayRule();
}

void AlarmEditor::runDayRule() {
    // Example: month 2 and year 2024 give a limit of 29, so a day of 31 becomes 29.
    const int limit = dayLimit(m_page.vsbMonth->fieldValue(), m_page.vsbYear->fieldValue());
    // A day beyond the new limit moves down to it at once, text and all.
    m_page.vsbDate->setBounds(fieldBounds(Field::Day).lower, limit);
}

// Returns true only for Enter in the message field, which is swallowed. Up and Down in a date or
// time field rewrite its text and still pass on to the line edit.
bool AlarmEditor::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_page.txtMessage) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Enter moves on to the next control, as Tab does.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_page.txtMessage, &tab);
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    for (const FieldControls &f : m_fields) {
        if (watched == f.text)
            f.text->setText(arrowKeyText(f.text->text(), key == Qt::Key_Up ? 1 : -1));
    }
    return false;
}

void AlarmEditor::apply() {
    const QString message = m_page.txtMessage->text();
    const QString time =
        alarmTimeText(m_page.txtYear->text(), m_page.txtMonth->text(), m_page.txtDate->text(),
                      m_page.txtHour->text(), m_page.txtMinute->text());
    // The message is checked first, so an empty message is reported even when the time fields are
    // empty too.
    if (message.isEmpty()) {
        m_boxes->show(m_page.window, text(kEmptyMessage), text(kEmptyMessageTitle),
                      BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    // An emptied hour or minute: nothing to say, nothing done.
    if (time.isEmpty())
        return;
    // On any failed check the message stays in its field; it is cleared only after a successful
    // append.
    if (m_list->count() >= kMaxAlarms) {
        m_boxes->show(m_page.window, text(kListFull), text(kAppTitle), BoxIcon::Information,
                      BoxButtons::Ok);
        return;
    }
    m_list->append(time, message);
    // This is called on every append, even when the watcher already runs, so the new entry is
    // looked at at once.
    m_watcher->switchOn();
    m_page.txtMessage->clear();
}

void AlarmEditor::deleteSelected() {
    // With an empty list, Delete reports it and also stops the watcher's timer.
    if (m_list->count() == 0) {
        m_boxes->show(m_page.window, text(kNothingToDelete), text(kAppTitle), BoxIcon::Stop,
                      BoxButtons::Ok);
        m_watcher->switchOff();
        return;
    }
    const std::optional<int> row = m_list->selectedRow();
    // With nothing selected, Delete neither asks nor removes.
    if (!row)
        return;
    // The watcher may fire and remove entries while the question waits.
    const quint64 id = m_list->idOf(*row);
    // remove looks the row up by id, so if that entry is already gone by the time Yes is pressed,
    // nothing is removed.
    if (m_boxes->show(m_page.window, text(kReallyDelete), text(kAppTitle), BoxIcon::Question,
                      BoxButtons::YesNo) == platform::AnswerYes)
        m_list->remove(id);
}

void AlarmEditor::clear() {
    m_page.txtMessage->clear();
    showPresentMoment();
}

void AlarmEditor::showPresentMoment() {
    const clock::DateTime now = clock::DateTime::fromSeconds(m_clock->localNow());
    // Each setText runs that field's text rule, so the year and month spinners already hold the
    // present values when runDayRule reads them.
    m_page.txtYear->setText(clock::formatDateTime(now, u"yyyy"));
    m_page.txtMonth->setText(clock::formatDateTime(now, u"m"));
    // The day is checked against the limit of the month it is written for, not of the month
    // the fields held before.
    runDayRule();
    m_page.txtDate->setText(clock::formatDateTime(now, u"d"));
    m_page.txtHour->setText(clock::formatDateTime(now, u"h"));
    m_page.txtMinute->setText(clock::formatDateTime(now, u"n"));
}

} // namespace horlane::alarm
