#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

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
    QTreeWidget *lswAlarm;
    QTimer *tmrAlarm;

    // Tab "サウンド設定"
    QGroupBox *fraSound;
    QLineEdit *txtSound;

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

} // namespace horlane::shell
