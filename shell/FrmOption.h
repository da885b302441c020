#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "Spinner.h"

namespace horlane::shell {

// The alarm sound a first start and "元に戻す" put in place.
inline constexpr char16_t kDefaultSoundPath[] = u"C:\\WINDOWS\\MEDIA\\Notify.wav";

// The options window. Several of its controls hold live settings for the whole run,
// so it exists from start-up to exit and closing only hides it.
class FrmOption : public QWidget {
    Q_OBJECT
public:
    explicit FrmOption(QWidget *parent = nullptr);

    QTabWidget *SSTab1;
    QPushButton *cmdCancel;

    // Tab "基本設定"
    QGroupBox *Frame1;
    QCheckBox *chkTopMost;
    QCheckBox *chkSecShow;
    QGroupBox *fraUI;
    QLabel *Label2;
    QPushButton *cmdSkinWizard;
    QPushButton *cmdDefaultSkin;
    QComboBox *cboUI;

    // Tab "アラーム設定"
    QGroupBox *Frame2;
    QLabel *lblYear;
    QLabel *lblMonthDate;
    QLabel *lblHourMinute;
    QLineEdit *txtYear;
    Spinner *vsbYear;
    QLineEdit *txtMonth;
    Spinner *vsbMonth;
    QLineEdit *txtDate;
    Spinner *vsbDate;
    QLineEdit *txtHour;
    Spinner *vsbHour;
    QLineEdit *txtMinute;
    Spinner *vsbMinute;
    QPushButton *cmdAlarmOk;
    QPushButton *cmdClear;
    QLabel *lblMesage;
    QLineEdit *txtMessage;
    QFrame *Line1;
    QTreeWidget *lswAlarm;
    QPushButton *cmdDel;
    QTimer *tmrAlarm;

    // Tab "サウンド設定"
    QWidget *soundPage; // shown when the tab is chosen
    QGroupBox *fraSound;
    QLabel *lblSoundChk;
    QLineEdit *txtSound;
    QPushButton *cmdSoundChange;
    QPushButton *cmdSoundTest;
    QPushButton *cmdSoundChangeNormal;

    // Tab "地域時計"
    QGroupBox *fraInternational;
    QComboBox *cboInternational;
    QCheckBox *chkDLS;
    QLabel *Label1_1;
    QLabel *lblAddHour;
    QLabel *lblAddMinute;

    // Fills the zone list: the entries in order, none selected.
    void fillZoneList(const QStringList &entries);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_dressed = false; // the looks applied at the first showing
};

// Sets a check box from a stored state; false when the box can't take it (not 0, 1 or 2).
bool setCheckState(QCheckBox *box, int state);
int checkState(const QCheckBox *box);
// A box a saved file left grey goes between checked and unchecked once the user clicks it.
void keepTwoStatesByHand(QCheckBox *box);

} // namespace horlane::shell
