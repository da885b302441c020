#pragma once

#include "AlarmRules.h"

#include "platform/IClock.h"
#include "platform/IMessageBoxes.h"
#include "shell/OptionPages.h"

#include <QObject>

#include <array>

namespace horlane::alarm {

class AlarmList;
class AlarmWatcher;

// The alarm tab's fields and buttons: the five range-keeping date and time fields, the
// message, Apply, Clear and Delete.
class AlarmEditor : public QObject {
    Q_OBJECT
public:
    AlarmEditor(const shell::AlarmPage &page, AlarmList *list, AlarmWatcher *watcher,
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

    shell::AlarmPage m_page;
    AlarmList *m_list;
    AlarmWatcher *m_watcher;
    platform::IClock *m_clock;
    platform::IMessageBoxes *m_boxes;
    std::array<FieldControls, kFieldCount> m_fields;
};

} // namespace horlane::alarm
