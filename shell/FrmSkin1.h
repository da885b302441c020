#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QWidget>

namespace horlane::shell {

// The caption of cmdNext is the wizard's page state: Next on the welcome page, Finish on
// either second page.
inline constexpr char16_t kWizardNext[] = u"次へ(&N) >";
inline constexpr char16_t kWizardFinish[] = u"完了(&D)";

// The skin wizard: a welcome page and one second page each for adding and deleting, sharing
// one place. Created afresh for every opening; closing deletes it.
class FrmSkin1 : public QWidget {
    Q_OBJECT
public:
    explicit FrmSkin1(QWidget *parent = nullptr);

    // Welcome page
    QFrame *fraSkin1;
    QLabel *Image1_0;
    QLabel *Label1_0;
    QLabel *Label2_0;
    QRadioButton *optSkin_0; // add
    QRadioButton *optSkin_1; // delete
    QLabel *Label3_0;

    // Add page
    QFrame *fraSkin2_0;
    QFrame *Frame3_0;
    QLabel *Label1_1;
    QLabel *Image1_1;
    QLabel *Label2_1;
    QLabel *Label3_1;
    QLineEdit *txtSkinName;
    QLabel *Label4_0;
    QLineEdit *txtSkinWhere;
    QPushButton *cmdSkinWhere;

    // Delete page
    QFrame *fraSkin2_1;
    QFrame *Frame3_1;
    QLabel *Label1_2;
    QLabel *Image1_2;
    QLabel *Label2_2;
    QListWidget *lstSkin;
    QLabel *Label4_1;
    QPushButton *cmdDelete;

    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;

protected:
    // Escape presses cmdCancel wherever the focus is.
    void keyPressEvent(QKeyEvent *e) override;
};

// A page picture from the program's resources at the given logical size, taken from the
// drawing made for the nearest pixel density so it stays sharp on dense screens.
QPixmap wizardPicture(const QString &name, QSize logicalSize, qreal devicePixelRatio);

} // namespace horlane::shell
