#include "FrmOption.h"

#include "Layout.h"

#include <QHeaderView>
#include <QTabBar>

namespace horlane::shell {

namespace {
constexpr char16_t kCaption[] = u"各種設定";
constexpr char16_t kClose[] = u"閉じる(&X)";
constexpr char16_t kTabBasic[] = u"基本設定";
constexpr char16_t kTabAlarm[] = u"アラーム設定";
constexpr char16_t kTabSound[] = u"サウンド設定";
constexpr char16_t kTabWorld[] = u"地域時計";
constexpr char16_t kFrameBasic[] = u"基本設定";
constexpr char16_t kTopMost[] = u"常に手前に表示する";
constexpr char16_t kSecShow[] = u"秒針を表示する";
constexpr char16_t kSecShowTip[] = u"現地時計・地域時計の秒針の表示の有無";
constexpr char16_t kFrameUI[] = u"ユーザーインターフェイスの設定";
constexpr char16_t kFrameUITip[] = u"お好みのスキンを選択してください";
constexpr char16_t kSkinNote[] =
    u"スキン追加ウィザードは Horlane の背景画像（スキン）の追加・削除のお手伝いをします。";
constexpr char16_t kSkinWizard[] = u"スキン追加ウィザード";
constexpr char16_t kNoSkin[] = u"スキンなし";
constexpr char16_t kFrameAlarm[] = u"アラームの設定";
constexpr char16_t kAlarmTimeColumn[] = u"アラーム時間";
constexpr char16_t kAlarmMessageColumn[] = u"ひとことメッセージ";
constexpr char16_t kAlarmListTip[] = u"アラームは５つまで設定できます　";
constexpr char16_t kFrameSound[] = u"アラーム音設定";
constexpr char16_t kFrameWorld[] = u"国設定";
constexpr char16_t kDls[] = u"夏時間 （手動での切り替えが必要です）";
constexpr char16_t kWorldNote[] = u"・上記の機能は仮対応。正式対応は次期バージョンから。";

// Tab pages start below the tab row; the design places their frames from the control's top.
constexpr int kTabRowTwips = 360;

QWidget *addPage(QTabWidget *tabs, const char16_t *caption) {
    auto *page = new QWidget;
    tabs->addTab(page, QString::fromUtf16(caption));
    return page;
}

void placeOnPage(QWidget *w, int left, int top, int width, int height) {
    placeTwips(w, left, top - kTabRowTwips, width, height);
}
} // namespace

FrmOption::FrmOption(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QString::fromUtf16(kCaption));
    setFixedSize(platform::twipsToPixels(4950), platform::twipsToPixels(4710));
    // Its place is not saved; later starts open it where the design puts it.
    move(platform::twipsToPixels(4155), platform::twipsToPixels(3480));

    SSTab1 = make<QTabWidget>(this, "SSTab1");
    placeTwips(SSTab1, 0, 0, 4935, 4215);
    QWidget *basic = addPage(SSTab1, kTabBasic);
    QWidget *alarm = addPage(SSTab1, kTabAlarm);
    QWidget *sound = addPage(SSTab1, kTabSound);
    QWidget *world = addPage(SSTab1, kTabWorld);
    SSTab1->setCurrentIndex(3);
    // Four tabs share the row, as the design has them; no scroll arrows.
    SSTab1->setUsesScrollButtons(false);
    SSTab1->tabBar()->setExpanding(true);

    cmdCancel = make<QPushButton>(this, "cmdCancel");
    cmdCancel->setText(QString::fromUtf16(kClose));
    placeTwips(cmdCancel, 3600, 4320, 1335, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);

    // Tab 0
    Frame1 = make<QGroupBox>(basic, "Frame1");
    Frame1->setTitle(QString::fromUtf16(kFrameBasic));
    placeOnPage(Frame1, 120, 480, 4695, 1215);
    chkTopMost = make<QCheckBox>(Frame1, "chkTopMost");
    chkTopMost->setText(QString::fromUtf16(kTopMost));
    placeTwips(chkTopMost, 120, 360, 1935, 255);
    setTextColour(chkTopMost, kTextGrey);
    chkSecShow = make<QCheckBox>(Frame1, "chkSecShow");
    chkSecShow->setText(QString::fromUtf16(kSecShow));
    chkSecShow->setToolTip(QString::fromUtf16(kSecShowTip));
    placeTwips(chkSecShow, 120, 720, 1935, 255);
    setTextColour(chkSecShow, kTextGrey);

    fraUI = make<QGroupBox>(basic, "fraUI");
    fraUI->setTitle(QString::fromUtf16(kFrameUI));
    fraUI->setToolTip(QString::fromUtf16(kFrameUITip));
    placeOnPage(fraUI, 120, 1920, 4695, 2175);
    Label2 = make<QLabel>(fraUI, "Label2");
    Label2->setText(QString::fromUtf16(kSkinNote));
    Label2->setWordWrap(true);
    placeTwips(Label2, 120, 360, 4335, 375);
    setTextColour(Label2, kTextGrey);
    cmdSkinWizard = make<QPushButton>(fraUI, "cmdSkinWizard");
    cmdSkinWizard->setText(QString::fromUtf16(kSkinWizard));
    placeTwips(cmdSkinWizard, 120, 960, 2295, 375);
    cmdDefaultSkin = make<QPushButton>(fraUI, "cmdDefaultSkin");
    cmdDefaultSkin->setText(QString::fromUtf16(kNoSkin));
    placeTwips(cmdDefaultSkin, 2520, 960, 1935, 375);
    cboUI = make<QComboBox>(fraUI, "cboUI");
    placeTwips(cboUI, 120, 1560, 4335, 300);

    // Tab 1
    Frame2 = make<QGroupBox>(alarm, "Frame2");
    Frame2->setTitle(QString::fromUtf16(kFrameAlarm));
    Frame2->setToolTip(QString::fromUtf16(kFrameAlarm));
    placeOnPage(Frame2, 120, 480, 4695, 3615);
    lswAlarm = make<QTreeWidget>(Frame2, "lswAlarm");
    lswAlarm->setColumnCount(2);
    lswAlarm->setHeaderLabels(
        {QString::fromUtf16(kAlarmTimeColumn), QString::fromUtf16(kAlarmMessageColumn)});
    lswAlarm->setRootIsDecorated(false);
    lswAlarm->setToolTip(QString::fromUtf16(kAlarmListTip));
    placeTwips(lswAlarm, 120, 1680, 4455, 1335);
    tmrAlarm = new QTimer(this);
    tmrAlarm->setObjectName(QStringLiteral("tmrAlarm"));
    tmrAlarm->setInterval(500);

    // Tab 2
    fraSound = make<QGroupBox>(sound, "fraSound");
    fraSound->setTitle(QString::fromUtf16(kFrameSound));
    placeOnPage(fraSound, 120, 480, 4695, 1215);
    // The sound controls lie on the tab itself, over the frame.
    txtSound = make<QLineEdit>(sound, "txtSound");
    txtSound->setText(QString::fromUtf16(kDefaultSoundPath));
    placeOnPage(txtSound, 120, 720, 2175, 270);

    // Tab 3
    fraInternational = make<QGroupBox>(world, "fraInternational");
    fraInternational->setTitle(QString::fromUtf16(kFrameWorld));
    placeOnPage(fraInternational, 120, 360, 4695, 3735);
    cboInternational = make<QComboBox>(fraInternational, "cboInternational");
    placeTwips(cboInternational, 120, 480, 4455, 300);
    chkDLS = make<QCheckBox>(fraInternational, "chkDLS");
    chkDLS->setText(QString::fromUtf16(kDls));
    placeTwips(chkDLS, 120, 960, 3375, 255);
    Label1_1 = make<QLabel>(fraInternational, "Label1(1)");
    Label1_1->setText(QString::fromUtf16(kWorldNote));
    Label1_1->setWordWrap(true);
    placeTwips(Label1_1, 120, 1320, 4455, 495);
    setTextColour(Label1_1, kNoteGrey);
    lblAddHour = make<QLabel>(fraInternational, "lblAddHour");
    placeTwips(lblAddHour, 3960, 3000, 615, 255);
    lblAddHour->hide();
    lblAddMinute = make<QLabel>(fraInternational, "lblAddMinute");
    placeTwips(lblAddMinute, 3960, 3360, 615, 255);
    lblAddMinute->hide();
}

// What only shows on the screen waits for the first showing: a style sheet and measured
// captions cost memory the clock pays for as long as it runs, whether the window opens or not.
void FrmOption::showEvent(QShowEvent *e) {
    if (!m_dressed) {
        m_dressed = true;
        SSTab1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
        // The substitute font sets kana wider than the original; never clip the caption.
        chkDLS->resize(std::max(chkDLS->width(), chkDLS->sizeHint().width()), chkDLS->height());
    }
    QWidget::showEvent(e);
}

void FrmOption::fillZoneList(const QStringList &entries) {
    cboInternational->hide();
    cboInternational->addItems(entries);
    cboInternational->setCurrentIndex(-1);
    cboInternational->show();
}

bool setCheckState(QCheckBox *box, int state) {
    switch (state) {
    case 0:
        box->setCheckState(Qt::Unchecked);
        return true;
    case 1:
        box->setCheckState(Qt::Checked);
        return true;
    case 2:
        box->setCheckState(Qt::PartiallyChecked);
        return true;
    default:
        return false;
    }
}

int checkState(const QCheckBox *box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

} // namespace horlane::shell
