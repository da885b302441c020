#include "FrmOption.h"

#include "EnterClicksButtons.h"
#include "Layout.h"
#include "OneLineField.h"
#include "TabPage.h"
#include "TextFit.h"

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
constexpr char16_t kYearLabel[] = u"   年号";
constexpr char16_t kMonthDateLabel[] = u"    月   /   日";
constexpr char16_t kHourMinuteLabel[] = u"    時   :　　分";
constexpr char16_t kAlarmApply[] = u"適用(&S)";
constexpr char16_t kAlarmClear[] = u"クリア(&C)";
constexpr char16_t kMessageLabel[] = u"・ひとことメッセージ";
constexpr char16_t kAlarmDelete[] = u"削除(&D)";
constexpr char16_t kSoundBrowse[] = u"...";
constexpr char16_t kSoundTest[] = u"テスト";
constexpr char16_t kSoundRestore[] = u"元に戻す";
constexpr char16_t kFrameSound[] = u"アラーム音設定";
constexpr char16_t kFrameWorld[] = u"国設定";
constexpr char16_t kDls[] = u"夏時間 （手動での切り替えが必要です）";
constexpr char16_t kWorldNote[] = u"・上記の機能は仮対応。正式対応は次期バージョンから。";

// What screen readers call the controls that have no caption of their own: the words of the
// label above them, or of their frame.
constexpr char16_t kYearName[] = u"年号";
constexpr char16_t kMonthName[] = u"月";
constexpr char16_t kDateName[] = u"日";
constexpr char16_t kHourName[] = u"時";
constexpr char16_t kMinuteName[] = u"分";
constexpr char16_t kMessageName[] = u"ひとことメッセージ";
constexpr char16_t kAlarmListName[] = u"アラーム一覧";
constexpr char16_t kSkinListName[] = u"スキン";
constexpr char16_t kSoundPathName[] = u"アラーム音";
constexpr char16_t kSoundBrowseName[] = u"参照";

// As many entries as a drop-down list shows before it scrolls.
constexpr int kDropDownRows = 8;

// The options window's captions are grey.
QLabel *makeGreyLabel(QWidget *parent, const char *name, const char16_t *caption) {
    QLabel *l = makeLabel(parent, name, caption);
    setTextColour(l, kTextGrey);
    return l;
}

QComboBox *makeDropDown(QWidget *parent, const char *name) {
    auto *c = make<QComboBox>(parent, name);
    // A short list that opens under the box, not one over it as tall as the screen.
    c->setMaxVisibleItems(kDropDownRows);
    c->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
    return c;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char16_t *caption) {
    auto *b = make<QPushButton>(parent, name);
    b->setText(QString::fromUtf16(caption));
    return b;
}

// A right-aligned date or time field on the alarm tab's first row.
QLineEdit *makeNumberField(QWidget *parent, const char *name, const char *text, int maxLength,
                           int left, int width) {
    auto *e = make<QLineEdit>(parent, name);
    e->setText(QLatin1String(text));
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(e, left, 600, width, 270);
    return e;
}

// The arrows beside a field carry the field's name; their range is the alarm rules'.
Spinner *makeSpinner(QWidget *parent, const char *name, int left, QLineEdit *field,
                     const char16_t *fieldName) {
    auto *s = make<Spinner>(parent, name);
    placeTwips(s, left, 600, 255, 270);
    field->setAccessibleName(QString::fromUtf16(fieldName));
    s->setAccessibleName(QString::fromUtf16(fieldName));
    return s;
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
    auto *basic = new TabPage(SSTab1, QString::fromUtf16(kTabBasic));
    auto *alarm = new TabPage(SSTab1, QString::fromUtf16(kTabAlarm));
    auto *sound = new TabPage(SSTab1, QString::fromUtf16(kTabSound));
    auto *world = new TabPage(SSTab1, QString::fromUtf16(kTabWorld));
    SSTab1->setCurrentIndex(3);
    // Four tabs share the row, as the design has them; no scroll arrows.
    SSTab1->setUsesScrollButtons(false);
    SSTab1->tabBar()->setExpanding(true);

    // Tab 0
    Frame1 = make<QGroupBox>(basic, "Frame1");
    Frame1->setTitle(QString::fromUtf16(kFrameBasic));
    basic->place(Frame1, 120, 480, 4695, 1215);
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
    basic->place(fraUI, 120, 1920, 4695, 2175);
    Label2 = make<QLabel>(fraUI, "Label2");
    Label2->setText(QString::fromUtf16(kSkinNote));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label2, 120, 360, 4335, 375);
    setTextColour(Label2, kTextGrey);
    cmdSkinWizard = make<QPushButton>(fraUI, "cmdSkinWizard");
    cmdSkinWizard->setText(QString::fromUtf16(kSkinWizard));
    placeTwips(cmdSkinWizard, 120, 960, 2295, 375);
    cmdDefaultSkin = make<QPushButton>(fraUI, "cmdDefaultSkin");
    cmdDefaultSkin->setText(QString::fromUtf16(kNoSkin));
    placeTwips(cmdDefaultSkin, 2520, 960, 1935, 375);
    cboUI = makeDropDown(fraUI, "cboUI");
    cboUI->setAccessibleName(QString::fromUtf16(kSkinListName));
    placeTwips(cboUI, 120, 1560, 4335, 300);

    // Tab 1
    Frame2 = make<QGroupBox>(alarm, "Frame2");
    Frame2->setTitle(QString::fromUtf16(kFrameAlarm));
    Frame2->setToolTip(QString::fromUtf16(kFrameAlarm));
    alarm->place(Frame2, 120, 480, 4695, 3615);
    lblYear = makeGreyLabel(Frame2, "lblYear", kYearLabel);
    placeTwips(lblYear, 120, 360, 615, 255);
    lblMonthDate = makeGreyLabel(Frame2, "lblMonthDate", kMonthDateLabel);
    placeTwips(lblMonthDate, 840, 360, 1215, 255);
    lblHourMinute = makeGreyLabel(Frame2, "lblHourMinute", kHourMinuteLabel);
    placeTwips(lblHourMinute, 2040, 360, 1215, 255);
    txtYear = makeNumberField(Frame2, "txtYear", "2000", 4, 120, 615);
    vsbYear = makeSpinner(Frame2, "vsbYear", 720, txtYear, kYearName);
    txtMonth = makeNumberField(Frame2, "txtMonth", "1", 2, 960, 375);
    vsbMonth = makeSpinner(Frame2, "vsbMonth", 1320, txtMonth, kMonthName);
    txtDate = makeNumberField(Frame2, "txtDate", "1", 2, 1560, 375);
    vsbDate = makeSpinner(Frame2, "vsbDate", 1920, txtDate, kDateName);
    txtHour = makeNumberField(Frame2, "txtHour", "0", 2, 2160, 375);
    vsbHour = makeSpinner(Frame2, "vsbHour", 2520, txtHour, kHourName);
    txtMinute = makeNumberField(Frame2, "txtMinute", "0", 2, 2760, 375);
    vsbMinute = makeSpinner(Frame2, "vsbMinute", 3120, txtMinute, kMinuteName);
    cmdAlarmOk = makeButton(Frame2, "cmdAlarmOk", kAlarmApply);
    placeTwips(cmdAlarmOk, 3720, 240, 855, 375);
    cmdClear = makeButton(Frame2, "cmdClear", kAlarmClear);
    placeTwips(cmdClear, 3720, 720, 855, 375);
    lblMesage = makeGreyLabel(Frame2, "lblMesage", kMessageLabel);
    placeTwips(lblMesage, 120, 960, 1575, 195);
    txtMessage = make<QLineEdit>(Frame2, "txtMessage");
    placeTwips(txtMessage, 120, 1200, 4455, 270);
    lblMesage->setBuddy(txtMessage);
    txtMessage->setAccessibleName(QString::fromUtf16(kMessageName));
    Line1 = make<QFrame>(Frame2, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    placeTwips(Line1, 120, 1545, 4440, 30);
    lswAlarm = make<QTreeWidget>(Frame2, "lswAlarm");
    lswAlarm->setColumnCount(2);
    lswAlarm->setHeaderLabels(
        {QString::fromUtf16(kAlarmTimeColumn), QString::fromUtf16(kAlarmMessageColumn)});
    lswAlarm->setRootIsDecorated(false);
    lswAlarm->setToolTip(QString::fromUtf16(kAlarmListTip));
    lswAlarm->setAccessibleName(QString::fromUtf16(kAlarmListName));
    // The whole time text stays readable.
    lswAlarm->setColumnWidth(
        0, lswAlarm->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00")) + 16);
    placeTwips(lswAlarm, 120, 1680, 4455, 1335);
    cmdDel = makeButton(Frame2, "cmdDel", kAlarmDelete);
    placeTwips(cmdDel, 3720, 3120, 855, 375);
    tmrAlarm = new QTimer(this);
    tmrAlarm->setObjectName(QStringLiteral("tmrAlarm"));
    tmrAlarm->setInterval(500);

    // Tab 2
    soundPage = sound;
    fraSound = make<QGroupBox>(sound, "fraSound");
    fraSound->setTitle(QString::fromUtf16(kFrameSound));
    sound->place(fraSound, 120, 480, 4695, 1215);
    // Placed within the frame, as on the alarm tab: the device line under its caption.
    lblSoundChk = makeGreyLabel(fraSound, "lblSoundChk", u"");
    placeTwips(lblSoundChk, 120, 310, 3375, 255);
    txtSound = make<QLineEdit>(fraSound, "txtSound");
    txtSound->setText(QString::fromUtf16(kDefaultSoundPath));
    placeTwips(txtSound, 120, 720, 2175, 270);
    txtSound->setAccessibleName(QString::fromUtf16(kSoundPathName));
    cmdSoundChange = makeButton(fraSound, "cmdSoundChange", kSoundBrowse);
    placeTwips(cmdSoundChange, 2280, 720, 255, 255);
    cmdSoundChange->setAccessibleName(QString::fromUtf16(kSoundBrowseName));
    cmdSoundTest = makeButton(fraSound, "cmdSoundTest", kSoundTest);
    placeTwips(cmdSoundTest, 2640, 600, 855, 375);
    cmdSoundChangeNormal = makeButton(fraSound, "cmdSoundChangeNormal", kSoundRestore);
    placeTwips(cmdSoundChangeNormal, 3600, 600, 975, 375);

    // Tab 3
    fraInternational = make<QGroupBox>(world, "fraInternational");
    fraInternational->setTitle(QString::fromUtf16(kFrameWorld));
    world->place(fraInternational, 120, 360, 4695, 3735);
    cboInternational = makeDropDown(fraInternational, "cboInternational");
    cboInternational->setAccessibleName(QString::fromUtf16(kFrameWorld));
    placeTwips(cboInternational, 120, 480, 4455, 300);
    chkDLS = make<QCheckBox>(fraInternational, "chkDLS");
    chkDLS->setText(QString::fromUtf16(kDls));
    placeTwips(chkDLS, 120, 960, 3375, 255);
    Label1_1 = make<QLabel>(fraInternational, "Label1(1)");
    Label1_1->setText(QString::fromUtf16(kWorldNote));
    Label1_1->setWordWrap(true);
    Label1_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label1_1, 120, 1320, 4455, 495);
    setTextColour(Label1_1, kNoteGrey);
    lblAddHour = make<QLabel>(fraInternational, "lblAddHour");
    placeTwips(lblAddHour, 3960, 3000, 615, 255);
    lblAddHour->hide();
    lblAddMinute = make<QLabel>(fraInternational, "lblAddMinute");
    placeTwips(lblAddMinute, 3960, 3360, 615, 255);
    lblAddMinute->hide();

    // Made after the pages' controls, so Tab reaches it after them, last as it stands.
    cmdCancel = make<QPushButton>(this, "cmdCancel");
    cmdCancel->setText(QString::fromUtf16(kClose));
    placeTwips(cmdCancel, 3600, 4320, 1335, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);

    OneLineField::install(txtMessage);
    OneLineField::install(txtSound);
    EnterClicksButtons::install(this);
}

// What only shows on the screen waits for the first showing: a style sheet and measured
// captions cost memory the clock pays for as long as it runs, whether the window opens or not.
void FrmOption::showEvent(QShowEvent *e) {
    if (!m_dressed) {
        m_dressed = true;
        SSTab1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
        // The substitute font sets kana wider than the original; never clip the caption.
        chkDLS->resize(std::max(chkDLS->width(), chkDLS->sizeHint().width()), chkDLS->height());
        // In a font other than the design's, a caption grows rather than lose its end.
        fitLabelsToText(this);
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

void keepTwoStatesByHand(QCheckBox *box) {
    QObject::connect(box, &QCheckBox::clicked, box, [box] {
        if (box->checkState() != Qt::PartiallyChecked)
            box->setTristate(false);
    });
}

} // namespace horlane::shell
