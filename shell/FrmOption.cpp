/*
 * Builds the options window from fixed twips positions: a four-page tab widget, one builder per
 * page, and a Close button that only hides the window. Each builder creates its page's controls
 * and stores some of them, together with a pointer to the window, in one page struct, which the
 * getters hand out read-only. After all pages exist, the constructor installs OneLineField on two
 * text fields and Enter handling on the push buttons, so those calls must stay last. The tab style
 * sheet and caption fitting wait for the first showEvent.
 */
#include "FrmOption.h"

#include "EnterClicksButtons.h"
#include "Layout.h"
#include "OneLineField.h"
#include "Spinner.h"
#include "TabPage.h"
#include "TextFit.h"
#include "platform/Twips.h"
#include "text/FixedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace horlane::shell {

using text::text;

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
    b->setText(text(caption));
    return b;
}

// A right-aligned date or time field on the alarm tab's first row.
QLineEdit *makeNumberField(QWidget *parent, const char *name, const char *text, int maxLength,
                           int left, int width) {
    auto *e = make<QLineEdit>(parent, name);
    e->setText(QLatin1String(text));
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every field shares top 600 and height 270 with makeSpinner, so each field and its arrows sit
    // on one row.
    placeTwips(e, left, 600, width, 270);
    return e;
}

// The arrows beside a field carry the field's name; their range is the alarm rules'.
Spinner *makeSpinner(QWidget *parent, const char *name, int left, QLineEdit *field,
                     const char16_t *fieldName) {
    auto *s = make<Spinner>(parent, name);
    placeTwips(s, left, 600, 255, 270);
    // Field and arrows get the same accessible name, so a screen reader names both after the one
    // caption.
    field->setAccessibleName(text(fieldName));
    s->setAccessibleName(text(fieldName));
    return s;
}
} // namespace

// The flags ask for a title bar without close, minimise or maximise buttons; the Close button
// inside the window is the way to hide it.
FrmOption::FrmOption(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(text(kCaption));
    // The tab widget takes 4215 twips of the 4710 height, and the Close button sits below it at
    // 4320.
    setFixedSize(platform::twipsToPixels(4950), platform::twipsToPixels(4710));
    // Its place is not saved; later starts open it where the design puts it.
    move(platform::twipsToPixels(4155), platform::twipsToPixels(3480));

    SSTab1 = make<QTabWidget>(this, "SSTab1");
    placeTwips(SSTab1, 0, 0, 4935, 4215);
    // The pages are built in tab order (basic, alarm, sound, world), so index 3 below opens the
    // window on the world page.
    buildBasicTab(new TabPage(SSTab1, text(kTabBasic)));
    buildAlarmTab(new TabPage(SSTab1, text(kTabAlarm)));
    buildSoundTab(new TabPage(SSTab1, text(kTabSound)));
    buildWorldTab(new TabPage(SSTab1, text(kTabWorld)));
    SSTab1->setCurrentIndex(3);
    // Four tabs share the row, as the design has them; no scroll arrows.
    SSTab1->setUsesScrollButtons(false);
    // Expanding tabs stretch to fill the bar's width.
    SSTab1->tabBar()->setExpanding(true);

    // Made after the pages' controls, so Tab reaches it after them, last as it stands.
    auto *cmdCancel = makeButton(this, "cmdCancel", kClose);
    placeTwips(cmdCancel, 3600, 4320, 1335, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);

    // These run after the builders because they need txtMessage and txtSound, which only the alarm
    // and sound builders create.
    OneLineField::install(m_alarm.txtMessage);
    OneLineField::install(m_sound.txtSound);
    // Last, since install reaches only the push buttons that exist when it runs: cmdCancel and
    // those on the pages.
    EnterClicksButtons::install(this);
}

void FrmOption::buildBasicTab(TabPage *page) {
    auto *Frame1 = make<QGroupBox>(page, "Frame1");
    Frame1->setTitle(text(kFrameBasic));
    page->place(Frame1, 120, 480, 4695, 1215);
    auto *chkTopMost = make<QCheckBox>(Frame1, "chkTopMost");
    chkTopMost->setText(text(kTopMost));
    // Inside a group box, placeTwips coordinates are relative to the box, not the page.
    placeTwips(chkTopMost, 120, 360, 1935, 255);
    setTextColour(chkTopMost, kTextGrey);
    auto *chkSecShow = make<QCheckBox>(Frame1, "chkSecShow");
    chkSecShow->setText(text(kSecShow));
    chkSecShow->setToolTip(text(kSecShowTip));
    placeTwips(chkSecShow, 120, 720, 1935, 255);
    setTextColour(chkSecShow, kTextGrey);
    // The braces fill BasicPage in its declared member order: the window first, then the two check
    // boxes.
    m_basic = {this, chkTopMost, chkSecShow};

    auto *fraUI = make<QGroupBox>(page, "fraUI");
    fraUI->setTitle(text(kFrameUI));
    fraUI->setToolTip(text(kFrameUITip));
    page->place(fraUI, 120, 1920, 4695, 2175);
    auto *Label2 = make<QLabel>(fraUI, "Label2");
    Label2->setText(text(kSkinNote));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label2, 120, 360, 4335, 375);
    setTextColour(Label2, kTextGrey);
    auto *cmdSkinWizard = makeButton(fraUI, "cmdSkinWizard", kSkinWizard);
    placeTwips(cmdSkinWizard, 120, 960, 2295, 375);
    auto *cmdDefaultSkin = makeButton(fraUI, "cmdDefaultSkin", kNoSkin);
    placeTwips(cmdDefaultSkin, 2520, 960, 1935, 375);
    auto *cboUI = makeDropDown(fraUI, "cboUI");
    cboUI->setAccessibleName(text(kSkinListName));
    placeTwips(cboUI, 120, 1560, 4335, 300);
    // SkinPage is filled by position too, so the wizard and no-skin buttons, both push buttons,
    // depend on the declared order to land in the right members.
    m_skin = {this, cboUI, cmdSkinWizard, cmdDefaultSkin};
}

void FrmOption::buildAlarmTab(TabPage *page) {
    // The alarm, sound and world pages are filled field by field through a reference rather than
    // by braces.
    AlarmPage &a = m_alarm;
    a.window = this;
    auto *Frame2 = make<QGroupBox>(page, "Frame2");
    Frame2->setTitle(text(kFrameAlarm));
    Frame2->setToolTip(text(kFrameAlarm));
    page->place(Frame2, 120, 480, 4695, 3615);
    placeTwips(makeGreyLabel(Frame2, "lblYear", kYearLabel), 120, 360, 615, 255);
    placeTwips(makeGreyLabel(Frame2, "lblMonthDate", kMonthDateLabel), 840, 360, 1215, 255);
    placeTwips(makeGreyLabel(Frame2, "lblHourMinute", kHourMinuteLabel), 2040, 360, 1215, 255);
    // Start values: year 2000, month and day 1, hour and minute 0; the year takes 4 characters,
    // the rest 2.
    a.txtYear = makeNumberField(Frame2, "txtYear", "2000", 4, 120, 615);
    // Each spinner starts 15 twips inside its field's right edge (year 120 + 615 = 735, arrows at
    // 720; month 960 + 375 = 1335, arrows at 1320), so the two touch with no gap.
    a.vsbYear = makeSpinner(Frame2, "vsbYear", 720, a.txtYear, kYearName);
    a.txtMonth = makeNumberField(Frame2, "txtMonth", "1", 2, 960, 375);
    a.vsbMonth = makeSpinner(Frame2, "vsbMonth", 1320, a.txtMonth, kMonthName);
    a.txtDate = makeNumberField(Frame2, "txtDate", "1", 2, 1560, 375);
    a.vsbDate = makeSpinner(Frame2, "vsbDate", 1920, a.txtDate, kDateName);
    a.txtHour = makeNumberField(Frame2, "txtHour", "0", 2, 2160, 375);
    a.vsbHour = makeSpinner(Frame2, "vsbHour", 2520, a.txtHour, kHourName);
    a.txtMinute = makeNumberField(Frame2, "txtMinute", "0", 2, 2760, 375);
    a.vsbMinute = makeSpinner(Frame2, "vsbMinute", 3120, a.txtMinute, kMinuteName);
    // The apply, clear and delete buttons share the right-hand column at 3720.
    a.cmdAlarmOk = makeButton(Frame2, "cmdAlarmOk", kAlarmApply);
    placeTwips(a.cmdAlarmOk, 3720, 240, 855, 375);
    a.cmdClear = makeButton(Frame2, "cmdClear", kAlarmClear);
    placeTwips(a.cmdClear, 3720, 720, 855, 375);
    QLabel *lblMesage = makeGreyLabel(Frame2, "lblMesage", kMessageLabel);
    placeTwips(lblMesage, 120, 960, 1575, 195);
    a.txtMessage = make<QLineEdit>(Frame2, "txtMessage");
    placeTwips(a.txtMessage, 120, 1200, 4455, 270);
    lblMesage->setBuddy(a.txtMessage);
    a.txtMessage->setAccessibleName(text(kMessageName));
    auto *Line1 = make<QFrame>(Frame2, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    placeTwips(Line1, 120, 1545, 4440, 30);
    QTreeWidget *list = a.lswAlarm = make<QTreeWidget>(Frame2, "lswAlarm");
    list->setColumnCount(2);
    list->setHeaderLabels({text(kAlarmTimeColumn), text(kAlarmMessageColumn)});
    // No root decoration: the rows are flat, so no space is kept for expand arrows.
    list->setRootIsDecorated(false);
    list->setToolTip(text(kAlarmListTip));
    list->setAccessibleName(text(kAlarmListName));
    // The whole time text stays readable.
    list->setColumnWidth(
        0, list->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00")) + 16);
    placeTwips(list, 120, 1680, 4455, 1335);
    a.cmdDel = makeButton(Frame2, "cmdDel", kAlarmDelete);
    placeTwips(a.cmdDel, 3720, 3120, 855, 375);
    // Parented to the window with a 500 ms interval, but not started here.
    a.tmrAlarm = new QTimer(this);
    a.tmrAlarm->setObjectName(QStringLiteral("tmrAlarm"));
    a.tmrAlarm->setInterval(500);
}

void FrmOption::buildSoundTab(TabPage *page) {
    SoundPage &s = m_sound;
    s.window = this;
    // Only the sound page keeps its TabPage as well as the window.
    s.page = page;
    auto *fraSound = make<QGroupBox>(page, "fraSound");
    fraSound->setTitle(text(kFrameSound));
    page->place(fraSound, 120, 480, 4695, 1215);
    // Placed within the frame, as on the alarm tab: the device line under its caption.
    s.lblSoundChk = makeGreyLabel(fraSound, "lblSoundChk", u"");
    placeTwips(s.lblSoundChk, 120, 310, 3375, 255);
    s.txtSound = make<QLineEdit>(fraSound, "txtSound");
    s.showDefaultSound();
    placeTwips(s.txtSound, 120, 720, 2175, 270);
    s.txtSound->setAccessibleName(text(kSoundPathName));
    s.cmdSoundChange = makeButton(fraSound, "cmdSoundChange", kSoundBrowse);
    // The browse button overlaps the path field's end by 15 twips (120 + 2175 = 2295, button at
    // 2280), the same join as the alarm spinners.
    placeTwips(s.cmdSoundChange, 2280, 720, 255, 255);
    s.cmdSoundChange->setAccessibleName(text(kSoundBrowseName));
    s.cmdSoundTest = makeButton(fraSound, "cmdSoundTest", kSoundTest);
    placeTwips(s.cmdSoundTest, 2640, 600, 855, 375);
    s.cmdSoundChangeNormal = makeButton(fraSound, "cmdSoundChangeNormal", kSoundRestore);
    placeTwips(s.cmdSoundChangeNormal, 3600, 600, 975, 375);
}

void FrmOption::buildWorldTab(TabPage *page) {
    WorldPage &w = m_world;
    w.window = this;
    auto *fraInternational = make<QGroupBox>(page, "fraInternational");
    fraInternational->setTitle(text(kFrameWorld));
    page->place(fraInternational, 120, 360, 4695, 3735);
    w.cboInternational = makeDropDown(fraInternational, "cboInternational");
    // The list has no caption of its own, so it takes the frame's words as its accessible name.
    w.cboInternational->setAccessibleName(text(kFrameWorld));
    placeTwips(w.cboInternational, 120, 480, 4455, 300);
    w.chkDLS = make<QCheckBox>(fraInternational, "chkDLS");
    w.chkDLS->setText(text(kDls));
    placeTwips(w.chkDLS, 120, 960, 3375, 255);
    auto *Label1_1 = make<QLabel>(fraInternational, "Label1(1)");
    Label1_1->setText(text(kWorldNote));
    Label1_1->setWordWrap(true);
    Label1_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label1_1, 120, 1320, 4455, 495);
    // Notes use kNoteGrey, a different constant from the captions' kTextGrey.
    setTextColour(Label1_1, kNoteGrey);
    w.lblAddHour = make<QLabel>(fraInternational, "lblAddHour");
    placeTwips(w.lblAddHour, 3960, 3000, 615, 255);
    // Both offset labels are made and placed but start hidden; only the world page struct keeps
    // them.
    w.lblAddHour->hide();
    w.lblAddMinute = make<QLabel>(fraInternational, "lblAddMinute");
    placeTwips(w.lblAddMinute, 3960, 3360, 615, 255);
    w.lblAddMinute->hide();
}

// What only shows on the screen waits for the first showing: a style sheet and measured
// captions cost memory the clock pays for as long as it runs, whether the window opens or not.
void FrmOption::showEvent(QShowEvent *e) {
    // Runs at the first showing only; later shows after a hide skip it.
    if (!m_dressed) {
        m_dressed = true;
        SSTab1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
        // The substitute font sets kana wider than the original; never clip the caption.
        QCheckBox *dls = m_world.chkDLS;
        // Only widens: at the design width of 3375 twips the box keeps that width unless its size
        // hint asks for more, and it never shrinks.
        dls->resize(std::max(dls->width(), dls->sizeHint().width()), dls->height());
        // In a font other than the design's, a caption grows rather than lose its end.
        fitLabelsToText(this);
    }
    QWidget::showEvent(e);
}

} // namespace horlane::shell
