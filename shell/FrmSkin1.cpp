/*
 * Builds the skin wizard window, whose three pages are frames sharing one rectangle: a welcome
 * page with the add/delete choice, an add page and a delete page. The add and delete pages start
 * hidden, and one row of Back, Next and Cancel buttons stands below all three. Every control is
 * placed in twips relative to its parent. Label fitting runs only after all controls exist. The
 * window deletes itself on close, and a bare Escape clicks Cancel.
 */
#include "FrmSkin1.h"

#include "EnterClicksButtons.h"
#include "Layout.h"
#include "OneLineField.h"
#include "TextFit.h"
#include "platform/Twips.h"

#include "text/FixedText.h"

#include <QImage>
#include <QImageReader>
#include <QKeyEvent>

#include <cmath>

namespace horlane::shell {

using text::text;

namespace {
// The captions are fixed texts turned into QString by text(); "&" before a letter makes that
// letter the mnemonic of the control, or of the buddy on a label.
constexpr char16_t kCaption[] = u"スキン追加ウィザード";
constexpr char16_t kWelcomeTitle[] = u"スキン追加ウィザードへようこそ";
constexpr char16_t kWelcomeText[] =
    u"スキン追加ウィザードは Horlane の背景画像を追加・削除するお手伝いをします。"
    u"このウィザードを使うと簡単にスキンの設定変更ができます。";
constexpr char16_t kChooseAdd[] = u"スキンの追加（新しくスキンを登録します）(&S)";
constexpr char16_t kChooseDelete[] = u"スキンの削除（スキンの登録から削除します）(&E)";
constexpr char16_t kCancelNote[] =
    u"スキンの設定を変更せずに終了するには、[キャンセル] をクリックしてください。";
constexpr char16_t kAddTitle[] = u"スキンの追加";
constexpr char16_t kAddText[] =
    u"新しく追加するスキンの名前を指定し、保存してある場所を参照します。";
constexpr char16_t kNameLabel[] = u"スキンの名前(&N):";
constexpr char16_t kWhereLabel[] = u"スキンが保存してある場所(&M):";
constexpr char16_t kBrowse[] = u"...";
constexpr char16_t kBrowseName[] = u"参照"; // what screen readers call "..."
constexpr char16_t kDeleteTitle[] = u"スキンの削除";
constexpr char16_t kRegistered[] = u"登録されているスキン一覧:";
constexpr char16_t kRegisteredName[] = u"登録されているスキン一覧";
constexpr char16_t kDeleteText[] =
    u"削除したいスキンを選択して、[削除] ボタンをクリックしてください。";
constexpr char16_t kDelete[] = u"削除";
constexpr char16_t kBack[] = u"< 戻る(&B)";
constexpr char16_t kCancel[] = u"キャンセル";

// A frame without caption; the design's frames show an etched border where it is not
// pushed outside the window.
QFrame *makeFrame(QWidget *parent, const char *name, int left, int top, int width, int height) {
    auto *f = make<QFrame>(parent, name);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Left and top may be negative: the pages use -120, so their top and left border lines fall
    // outside the window and only the other sides show.
    placeTwips(f, left, top, width, height);
    return f;
}

// The window colour (the white of text fields) in place of the dialog grey.
void paintWindowColour(QWidget *w) {
    // Without auto-fill a child widget does not paint its own background, so the palette change
    // would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), p.color(QPalette::Base));
    w->setPalette(p);
}

QLabel *makePlacedLabel(QWidget *parent, const char *name, const char16_t *caption, int left,
                        int top, int width, int height) {
    QLabel *l = makeLabel(parent, name, caption);
    // Every placed label wraps inside its box; fitLabelsToText later widens, lowers or raises a
    // box only when the drawn text still does not fit.
    l->setWordWrap(true);
    placeTwips(l, left, top, width, height);
    return l;
}

void makeBold(QLabel *l, int points) {
    // A fresh font of the UI family replaces whatever the label inherited, so only the point size
    // and bold differ from the application font.
    QFont f(text(kUiFontFamily));
    f.setPointSize(points);
    f.setBold(true);
    l->setFont(f);
}

QLabel *makePicture(QWidget *parent, const char *name, const QString &picture, int left, int top,
                    int width, int height) {
    auto *l = make<QLabel>(parent, name);
    placeTwips(l, left, top, width, height);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The pixmap size comes from the geometry just set, so placing must come first; the parent's
    // pixel ratio chooses the dense drawing above 1.0.
    l->setPixmap(wizardPicture(picture, l->size(), parent->devicePixelRatioF()));
    return l;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char16_t *caption, int left,
                        int top, int width, int height) {
    auto *b = make<QPushButton>(parent, name);
    b->setText(text(caption));
    // Auto-default is off, so a button that takes focus does not become the default button.
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}
} // namespace

QPixmap wizardPicture(const QString &name, QSize logicalSize, qreal devicePixelRatio) {
    const QString path = QStringLiteral(":/horlane/wizard/%1").arg(name);
    return densityPicture(path + QStringLiteral(".jpg"), path + QStringLiteral("@2x.jpg"),
                          logicalSize, devicePixelRatio);
}

FrmSkin1::FrmSkin1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSkin1"));
    setWindowTitle(text(kCaption));
    // The size is fixed, so the user cannot resize the window and the twips positions of the pages
    // keep matching it.
    setFixedSize(platform::twipsToPixels(6480), platform::twipsToPixels(3960));
    // Closing frees the window and every child control, so none of the member pointers may be used
    // after close.
    setAttribute(Qt::WA_DeleteOnClose);
    move(platform::twipsToPixels(2520), platform::twipsToPixels(3615));

    // Welcome page
    fraSkin1 = makeFrame(this, "fraSkin1", 0, -120, 6495, 3495);
    paintWindowColour(fraSkin1);
    // The top of 120 makes up for the frame's -120, so the picture starts at the window's top.
    Image1_0 = makePicture(fraSkin1, "Image1(0)", QStringLiteral("welcome"), 0, 120, 1110, 3375);
    Label1_0 = makePlacedLabel(fraSkin1, "Label1(0)", kWelcomeTitle, 1440, 240, 3495, 375);
    makeBold(Label1_0, 12);
    Label2_0 = makePlacedLabel(fraSkin1, "Label2(0)", kWelcomeText, 1440, 720, 4695, 735);
    optSkin_0 = make<QRadioButton>(fraSkin1, "optSkin(0)");
    optSkin_0->setText(text(kChooseAdd));
    placeTwips(optSkin_0, 1440, 1560, 4575, 255);
    paintWindowColour(optSkin_0);
    optSkin_1 = make<QRadioButton>(fraSkin1, "optSkin(1)");
    optSkin_1->setText(text(kChooseDelete));
    placeTwips(optSkin_1, 1440, 1920, 4335, 255);
    paintWindowColour(optSkin_1);
    // The add choice starts selected. Both radio buttons have fraSkin1 as parent, so they exclude
    // each other.
    optSkin_0->setChecked(true);
    Label3_0 = makePlacedLabel(fraSkin1, "Label3(0)", kCancelNote, 1440, 2760, 4695, 375);

    // Add page
    fraSkin2_0 = makeFrame(this, "fraSkin2_0", -120, -120, 6855, 3495);
    Frame3_0 = makeFrame(fraSkin2_0, "Frame3(0)", 0, 0, 6735, 975);
    paintWindowColour(Frame3_0);
    Label1_1 = makePlacedLabel(Frame3_0, "Label1(1)", kAddTitle, 360, 360, 1215, 255);
    makeBold(Label1_1, 9);
    Image1_1 = makePicture(Frame3_0, "Image1(1)", QStringLiteral("add"), 5640, 240, 855, 630);
    Label2_1 = makePlacedLabel(fraSkin2_0, "Label2(1)", kAddText, 360, 1320, 5535, 255);
    Label3_1 = makePlacedLabel(fraSkin2_0, "Label3(1)", kNameLabel, 360, 1680, 2175, 255);
    txtSkinName = make<QLineEdit>(fraSkin2_0, "txtSkinName");
    placeTwips(txtSkinName, 360, 1920, 2295, 270);
    // With a buddy, the label's mnemonic moves focus to the field, and the text fitting leaves out
    // the "&" when it measures.
    Label3_1->setBuddy(txtSkinName);
    Label4_0 = makePlacedLabel(fraSkin2_0, "Label4(0)", kWhereLabel, 360, 2520, 2415, 255);
    txtSkinWhere = make<QLineEdit>(fraSkin2_0, "txtSkinWhere");
    placeTwips(txtSkinWhere, 360, 2760, 2895, 270);
    Label4_0->setBuddy(txtSkinWhere);
    cmdSkinWhere = makeButton(fraSkin2_0, "cmdSkinWhere", kBrowse, 3240, 2760, 255, 255);
    // The "..." caption gives no useful spoken name, so the button gets one of its own.
    cmdSkinWhere->setAccessibleName(text(kBrowseName));
    fraSkin2_0->hide();

    // Delete page
    fraSkin2_1 = makeFrame(this, "fraSkin2_1", -120, -120, 6855, 3495);
    // This header frame sits at -120, where the add page's sits at 0. Its children are shifted by
    // 120 to match, 480 against 360 and 5760 against 5640, so the titles and pictures of both
    // pages land at the same window positions.
    Frame3_1 = makeFrame(fraSkin2_1, "Frame3(1)", -120, 0, 6735, 975);
    paintWindowColour(Frame3_1);
    Label1_2 = makePlacedLabel(Frame3_1, "Label1(2)", kDeleteTitle, 480, 360, 1215, 255);
    makeBold(Label1_2, 9);
    Image1_2 = makePicture(Frame3_1, "Image1(2)", QStringLiteral("delete"), 5760, 240, 855, 630);
    Label2_2 = makePlacedLabel(fraSkin2_1, "Label2(2)", kRegistered, 360, 1320, 2175, 375);
    lstSkin = make<QListWidget>(fraSkin2_1, "lstSkin");
    lstSkin->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting off, the list keeps the order in which items are added.
    lstSkin->setSortingEnabled(false);
    placeTwips(lstSkin, 360, 1560, 3015, 1680);
    // List views take no name from a buddy label.
    lstSkin->setAccessibleName(text(kRegisteredName));
    Label4_1 = makePlacedLabel(fraSkin2_1, "Label4(1)", kDeleteText, 3600, 1800, 2895, 495);
    cmdDelete = makeButton(fraSkin2_1, "cmdDelete", kDelete, 5400, 2400, 975, 375);
    fraSkin2_1->hide();

    cmdBack = makeButton(this, "cmdBack", kBack, 2520, 3480, 1215, 350);
    // Back starts disabled because the welcome page is shown first.
    cmdBack->setEnabled(false);
    cmdNext = makeButton(this, "cmdNext", kWizardNext, 3720, 3480, 1215, 350);
    // Every control, these buttons included, must exist before fitLabelsToText below, which limits
    // each label by the siblings to its right and below it.
    cmdCancel = makeButton(this, "cmdCancel", kCancel, 5160, 3480, 1215, 350);

    // In a font other than the design's, a caption grows rather than lose its end.
    fitLabelsToText(this);
    OneLineField::install(txtSkinName);
    OneLineField::install(txtSkinWhere);
    EnterClicksButtons::install(this);
}

void FrmSkin1::keyPressEvent(QKeyEvent *e) {
    // Only Escape with no modifier is taken. Clicking emits Cancel's clicked signal, so whatever
    // is connected to Cancel runs. Every other key goes to the default handling.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace horlane::shell
