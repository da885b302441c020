/*
 * Builds the welcome dialog at a fixed size and place: a banner picture down the left and, over
 * it, a frame in the base colour holding the program icon, three captions, the help check box and
 * OK. OK is passed on as okClicked, and helpAsked reads the check box. Both closeEvent and done go
 * through reportClosing, so closing is emitted once however the dialog ends; the dialog deletes
 * itself when closed.
 */
#include "FrmDialog.h"

#include "Layout.h"
#include "TextFit.h"

#include "platform/Twips.h"
#include "text/FixedText.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>

namespace horlane::shell {

using text::text;

namespace {
constexpr char16_t kCaption[] = u"Horlane";
constexpr char16_t kTitle[] = u"【Horlane】";
constexpr char16_t kThanks[] = u"Horlane をダウンロードして頂きありがとうございます。";
constexpr char16_t kSeeHelp[] = u"詳しい使い方はヘルプを参照してください。";
constexpr char16_t kReadHelp[] = u"すぐにヘルプファイルを読む";
constexpr char16_t kAuthorship[] = u"Horlane — 作者: Horlane 開発チーム";

} // namespace

// These flags ask for a title bar without close, minimise or maximise buttons, leaving OK and
// Escape as the ways out.
FrmDialog::FrmDialog(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(text(kCaption));
    setWindowIcon(programIcon());
    setFixedSize(platform::twipsToPixels(5160), platform::twipsToPixels(3060));
    setAttribute(Qt::WA_DeleteOnClose);
    move(platform::twipsToPixels(5250), platform::twipsToPixels(4035));

    Image2 = make<QLabel>(this, "Image2");
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label is 3375 twips tall against the dialog's 3060, so the window cuts off its lower
    // part.
    placeTwips(Image2, 0, 0, 1110, 3375);
    Image2->setPixmap(densityPicture(QStringLiteral(":/horlane/banner.jpg"),
                                     QStringLiteral(":/horlane/banner@2x.jpg"), Image2->size(),
                                     devicePixelRatioF()));

    Frame1 = make<QFrame>(this, "Frame1");
    // From 960 twips it overlaps the banner's last 150 (1110 − 960), and at top -120 with width
    // 5415 it runs past the dialog's top and right edges (960 + 5415 = 6375 against 5160).
    placeTwips(Frame1, 960, -120, 5415, 3255);
    Frame1->setAutoFillBackground(true);
    QPalette p = Frame1->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    Frame1->setPalette(p);

    Image1 = make<QLabel>(Frame1, "Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setToolTip(text(kAuthorship));
    placeTwips(Image1, 360, 360, 480, 480);
    Image1->setPixmap(densityPicture(QStringLiteral(":/horlane/icons/horlane-32.png"),
                                     QStringLiteral(":/horlane/icons/horlane-64.png"),
                                     Image1->size(), devicePixelRatioF()));

    Label1 = makeLabel(Frame1, "Label1", kTitle);
    placeTwips(Label1, 1080, 600, 975, 255);
    Label2 = makeLabel(Frame1, "Label2", kThanks);
    Label2->setWordWrap(true);
    placeTwips(Label2, 360, 960, 3255, 495);
    Label3 = makeLabel(Frame1, "Label3", kSeeHelp);
    placeTwips(Label3, 360, 1440, 3375, 255);
    chkHelp = make<QCheckBox>(Frame1, "chkHelp");
    chkHelp->setText(text(kReadHelp));
    placeTwips(chkHelp, 600, 1800, 2775, 255);
    cmdOK = make<QPushButton>(Frame1, "cmdOK");
    cmdOK->setText(QStringLiteral("OK"));
    // As the default button, OK takes Enter anywhere in the dialog.
    cmdOK->setDefault(true);
    placeTwips(cmdOK, 2880, 2640, 1215, 375);
    connect(cmdOK, &QPushButton::clicked, this, &FrmDialog::okClicked);
    // In a font other than the design's, a caption grows rather than lose its end.
    fitLabelsToText(Frame1);
}

bool FrmDialog::helpAsked() const {
    return chkHelp->checkState() == Qt::Checked;
}

void FrmDialog::reportClosing() {
    // done and closeEvent can both run for one closing; the flag stops a second emission.
    if (!m_closingSent) {
        m_closingSent = true;
        emit closing();
    }
}

void FrmDialog::closeEvent(QCloseEvent *e) {
    reportClosing();
    QDialog::closeEvent(e);
}

void FrmDialog::done(int r) {
    // Escape ends here, and QDialog closes itself without a close event we could see.
    reportClosing();
    QDialog::done(r);
}

} // namespace horlane::shell
