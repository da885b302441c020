/*
 * Looks up the options window's controls by object name when constructed and holds typed pointers
 * to them for tests to drive. Members are initialised in declaration order, so m_form is set
 * before any find call below runs. Because every lookup happens during construction, an instance
 * sees only the controls that exist at that moment.
 */
#pragma once

#include "shell/Spinner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// The options window's controls, found by their names as assistive tools find them: the
// window keeps them to itself.
struct OptionControls {
    explicit OptionControls(const QWidget *form) : m_form(form) {}

private:
    const QWidget *m_form; // first: every control below is found in it

public:
    // Each lookup must match both the name and the type, so a control of another type under this
    // name counts as missing.
    QTabWidget *SSTab1 = find<QTabWidget>("SSTab1");
    QPushButton *cmdCancel = find<QPushButton>("cmdCancel");
    QCheckBox *chkTopMost = find<QCheckBox>("chkTopMost");
    QCheckBox *chkSecShow = find<QCheckBox>("chkSecShow");
    QPushButton *cmdSkinWizard = find<QPushButton>("cmdSkinWizard");
    QPushButton *cmdDefaultSkin = find<QPushButton>("cmdDefaultSkin");
    QComboBox *cboUI = find<QComboBox>("cboUI");
    QLineEdit *txtYear = find<QLineEdit>("txtYear");
    horlane::shell::Spinner *vsbYear = find<horlane::shell::Spinner>("vsbYear");
    QLineEdit *txtMonth = find<QLineEdit>("txtMonth");
    horlane::shell::Spinner *vsbMonth = find<horlane::shell::Spinner>("vsbMonth");
    QLineEdit *txtDate = find<QLineEdit>("txtDate");
    horlane::shell::Spinner *vsbDate = find<horlane::shell::Spinner>("vsbDate");
    QLineEdit *txtHour = find<QLineEdit>("txtHour");
    horlane::shell::Spinner *vsbHour = find<horlane::shell::Spinner>("vsbHour");
    QLineEdit *txtMinute = find<QLineEdit>("txtMinute");
    horlane::shell::Spinner *vsbMinute = find<horlane::shell::Spinner>("vsbMinute");
    QPushButton *cmdAlarmOk = find<QPushButton>("cmdAlarmOk");
    QPushButton *cmdClear = find<QPushButton>("cmdClear");
    QLineEdit *txtMessage = find<QLineEdit>("txtMessage");
    QTreeWidget *lswAlarm = find<QTreeWidget>("lswAlarm");
    QPushButton *cmdDel = find<QPushButton>("cmdDel");
    // findChild searches any QObject child, so a timer is found here as well as widgets.
    QTimer *tmrAlarm = find<QTimer>("tmrAlarm");
    QLabel *lblSoundChk = find<QLabel>("lblSoundChk");
    QLineEdit *txtSound = find<QLineEdit>("txtSound");
    QPushButton *cmdSoundChange = find<QPushButton>("cmdSoundChange");
    QPushButton *cmdSoundTest = find<QPushButton>("cmdSoundTest");
    QPushButton *cmdSoundChangeNormal = find<QPushButton>("cmdSoundChangeNormal");
    QComboBox *cboInternational = find<QComboBox>("cboInternational");
    QCheckBox *chkDLS = find<QCheckBox>("chkDLS");
    QLabel *lblAddHour = find<QLabel>("lblAddHour");
    QLabel *lblAddMinute = find<QLabel>("lblAddMinute");

private:
    template <typename T> T *find(const char *name) const {
        // Searches children recursively, the Qt default, so controls nested inside tab pages are
        // found too.
        T *c = m_form->findChild<T *>(QLatin1String(name));
        if (!c) {
            // A missing control is the test's premise gone, not a finding.
            std::fprintf(stderr, "no control named %s\n", name);
            // Aborts instead of using a QTest check, since those macros return from a test
            // function and this runs inside a constructor.
            std::abort();
        }
        return c;
    }
};
