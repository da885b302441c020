#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace horlane::shell {

// The welcome dialog. Any way it closes is reported once through closing().
class FrmDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrmDialog(QWidget *parent = nullptr);

    QLabel *Image2;
    QFrame *Frame1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QCheckBox *chkHelp;
    QPushButton *cmdOK;

    // Whether the user asked to read the help before OK.
    bool helpAsked() const;

signals:
    void okClicked();
    void closing();

protected:
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    void reportClosing();
    bool m_closingSent = false;
};

} // namespace horlane::shell
