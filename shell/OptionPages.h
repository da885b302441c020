#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

namespace horlane::shell {

class Spinner;

// What each controller sees of the options window: the controls of the part it owns, named
// as the window names them, and the window itself as the owner of the boxes it shows.
// FrmOption builds one of each and keeps every other control to itself.

// "基本設定": the two switches of its first frame.
struct BasicPage {
    QWidget *window = nullptr;
    QCheckBox *chkTopMost = nullptr;
    QCheckBox *chkSecShow = nullptr;
};

// "基本設定": the skin frame.
struct SkinPage {
    QWidget *window = nullptr;
    QComboBox *cboUI = nullptr;
    QPushButton *cmdSkinWizard = nullptr;
    QPushButton *cmdDefaultSkin = nullptr;
};

// "アラーム設定"
struct AlarmPage {
    QWidget *window = nullptr;
    QLineEdit *txtYear = nullptr;
    Spinner *vsbYear = nullptr;
    QLineEdit *txtMonth = nullptr;
    Spinner *vsbMonth = nullptr;
    QLineEdit *txtDate = nullptr;
    Spinner *vsbDate = nullptr;
    QLineEdit *txtHour = nullptr;
    Spinner *vsbHour = nullptr;
    QLineEdit *txtMinute = nullptr;
    Spinner *vsbMinute = nullptr;
    QLineEdit *txtMessage = nullptr;
    QPushButton *cmdAlarmOk = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdDel = nullptr;
    QTreeWidget *lswAlarm = nullptr;
    QTimer *tmrAlarm = nullptr;
};

// "サウンド設定"
struct SoundPage {
    QWidget *window = nullptr;
    QWidget *page = nullptr; // shown when the tab is chosen
    QLabel *lblSoundChk = nullptr;
    QLineEdit *txtSound = nullptr;
    QPushButton *cmdSoundChange = nullptr;
    QPushButton *cmdSoundTest = nullptr;
    QPushButton *cmdSoundChangeNormal = nullptr;

    QString soundPath() const;
    void setSoundPath(const QString &path) const;
    // The sound a first start and "元に戻す" put in place.
    void showDefaultSound() const;
};

// "地域時計"
struct WorldPage {
    QWidget *window = nullptr;
    QComboBox *cboInternational = nullptr;
    QCheckBox *chkDLS = nullptr;
    QLabel *lblAddHour = nullptr;
    QLabel *lblAddMinute = nullptr;

    // Fills the zone list: the entries in order, none selected.
    void fillZoneList(const QStringList &entries) const;
};

// Sets a check box from a stored state; false when the box can't take it (not 0, 1 or 2).
bool setCheckState(QCheckBox *box, int state);
int checkState(const QCheckBox *box);
// A box a saved file left grey goes between checked and unchecked once the user clicks it.
void keepTwoStatesByHand(QCheckBox *box);

} // namespace horlane::shell
