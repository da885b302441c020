#pragma once

#include "AlarmRules.h"

#include "platform/IClock.h"
#include "platform/IMessageBoxes.h"

#include <QObject>

#include <array>

class QLineEdit;

namespace horlane::shell {
class FrmOption;
class Spinner;
} // namespace horlane::shell

namespace horlane::alarm {

class AlarmList;
class AlarmWatcher;

// The alarm tab's fields and buttons: the five range-keeping date and time fields, the
// message, Apply, Clear and Delete.
class AlarmEditor : public QObject {
    Q_OBJECT
public:
    AlarmEditor(shell::FrmOption *form, AlarmList *list, AlarmWatcher *watcher,
                platform::IClock *clock, platform::IMessageBoxes *boxes, QObject *parent = nullptr);

    void apply();
    void clear();
    void deleteSelected();
    // The five fields show the present moment.
    void showPresentMoment();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FieldControls {
        Field field;
        QLineEdit *text;
        shell::Spinner *spinner;
    };

    void textChanged(const FieldControls &f);
    void runDayRule();
    Bounds boundsOf(const FieldControls &f) const;

    shell::FrmOption *m_form;
    AlarmList *m_list;
    AlarmWatcher *m_watcher;
    platform::IClock *m_clock;
    platform::IMessageBoxes *m_boxes;
    std::array<FieldControls, kFieldCount> m_fields;
};

} // namespace horlane::alarm
