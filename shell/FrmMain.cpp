#include "FrmMain.h"

#include "Layout.h"
#include "TextFit.h"

#include "platform/IMessageBoxes.h"
#include "platform/Twips.h"
#include "text/FixedText.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <string_view>

namespace horlane::shell {

using text::text;

namespace {
constexpr char16_t kLocalHeading[] = u"現地時間";
constexpr char16_t kMenuCaption[] = u"設定(&S)";
constexpr char16_t kOptionItem[] = u"環境設定(&O)...";
constexpr char16_t kHelpItem[] = u"Horlane のヘルプ(&H)...";
constexpr char16_t kOpenItem[] = u"元の大きさに戻す(&M)";
constexpr char16_t kCloseItem[] = u"タスクトレイに収納(&C)";
constexpr char16_t kExitItem[] = u"終了(&X)";

// The fixed dialog frame round the window, in pixels; the labels are placed inside it.
constexpr int kFrame = 3;

template <typename Label = QLabel>
Label *makeLineLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                     const QColor &colour) {
    auto *l = new Label(parent);
    l->setObjectName(QLatin1String(name));
    placeTwips(l, left, top, width, height);
    setTextColour(l, colour);
    // Presses fall through to the window, so dragging works anywhere on it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

ClockLineLabel *makeClockLine(QWidget *parent, const char *name, int top) {
    auto *l = makeLineLabel<ClockLineLabel>(parent, name, 45, top, 2535, 255, kTextGrey);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    l->setAlignment(Qt::AlignCenter);
    QFont f(text(kUiFontFamily));
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    // Where the font centres its line so low that a slash's foot reaches the box's bottom
    // edge (Noto Sans CJK does, and at scale 2 rounds one device pixel past it), the box grows
    // one pixel down into the gap below it. The centred text moves down half as much, so its
    // foot ends clear. Fonts whose foot stays clear keep the designed box.
    const QFontMetricsF fm(f);
    qreal foot = 0;
    for (char16_t c : std::u16string_view(u"0123456789/: "))
        foot = std::max(foot, fm.boundingRect(QChar(c)).bottom());
    const int frame = l->lineWidth();
    const QRectF contents = QRectF(l->rect()).adjusted(frame, frame, -frame, -frame);
    const qreal baseline =
        contents.top() + (contents.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent();
    if (baseline + foot > contents.bottom())
        l->resize(l->width(), l->height() + 1);
    return l;
}

// Screen readers meet the clock window as the program's window, under the program's name: it
// has no caption to name it.
QAccessibleInterface *clockWindowAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String(FrmMain::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

QAction *makeItem(QMenu *menu, const char *name, const char16_t *caption, const QKeySequence &key) {
    auto *a = new QAction(text(caption), menu);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    return a;
}
} // namespace

// A normal window, not a tool window: window managers hide tool windows while another program
// is active. The task bar leaves it out through the window manager.
FrmMain::FrmMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString());
    QAccessible::installFactory(clockWindowAccessible);
    setAccessibleName(text(platform::kAppTitle));
    QFont f(text(kUiFontFamily));
    f.setPointSize(9);
    setFont(f);

    // The inner area clips the labels, so a short window shows only the local pair and
    // nothing is drawn over the frame.
    m_inner = new QWidget(this);
    m_inner->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblWhere = makeLineLabel(m_inner, "lblWhere", 45, 30, 735, 210, kCaptionRed);
    lblWhere->setText(text(kLocalHeading));
    fitLabelToText(lblWhere);
    lblDateShow = makeClockLine(m_inner, "lblDateShow", 240);
    lblWhereElse = makeLineLabel(m_inner, "lblWhereElse", 45, 555, 2535, 210, kCaptionRed);
    lblDateWorld = makeClockLine(m_inner, "lblDateWorld", 780);

    tmrDateTime = new QTimer(this);
    tmrDateTime->setObjectName(QStringLiteral("tmrDateTime"));
    tmrDateTime->setInterval(150);

    mnuSet = new QMenu(text(kMenuCaption), this);
    mnuSet->setObjectName(QStringLiteral("mnuSet"));
    mnuOptionItem =
        makeItem(mnuSet, "mnuOptionItem", kOptionItem, QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuHelpItem = makeItem(mnuSet, "mnuHelpItem", kHelpItem, QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuOpenItem = makeItem(mnuSet, "mnuOpenItem", kOpenItem, QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuCloseItem = makeItem(mnuSet, "mnuCloseItem", kCloseItem, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuExitItem = makeItem(mnuSet, "mnuExitItem", kExitItem, QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuOpenItem->setVisible(false);
    // The same shortcuts work while the clock window has the focus.
    addActions(mnuSet->actions());

    // The design size until start-up sets the real one.
    m_left = 6150;
    m_top = 5100;
    m_width = 2610;
    m_height = 1080;
    applyPlace();
    applySize();
}

void FrmMain::setTopTwips(int v) {
    m_top = v;
    applyPlace();
}
void FrmMain::setLeftTwips(int v) {
    m_left = v;
    applyPlace();
}
void FrmMain::setHeightTwips(int v) {
    m_height = v;
    applySize();
}
void FrmMain::setWidthTwips(int v) {
    m_width = v;
    applySize();
}

void FrmMain::applyPlace() {
    m_placedAt = QPoint(platform::twipsToPixels(m_left), platform::twipsToPixels(m_top));
    move(m_placedAt);
}

void FrmMain::applySize() {
    // A zero size from a damaged file leaves the window as small as the screen allows.
    const QSize outer(std::max(1, platform::twipsToPixels(m_width)),
                      std::max(1, platform::twipsToPixels(m_height)));
    setFixedSize(outer);
    m_inner->setGeometry(kFrame, kFrame, std::max(0, outer.width() - 2 * kFrame),
                         std::max(0, outer.height() - 2 * kFrame));
    // A label the window is too short to show is hidden, so screen readers don't read it:
    // the world line of a short window would repeat the local date and time.
    for (QLabel *label :
         std::initializer_list<QLabel *>{lblWhere, lblDateShow, lblWhereElse, lblDateWorld})
        label->setVisible(label->geometry().intersects(m_inner->rect()));
}

void FrmMain::moveEvent(QMoveEvent *e) {
    QWidget::moveEvent(e);
    if (!m_placeReported)
        return;
    // Only a move we did not make ourselves (a drag, the window manager) changes the twips.
    const QPoint p = pos();
    if (p.x() != m_placedAt.x()) {
        m_left = platform::pixelsToTwips(p.x());
        m_placedAt.setX(p.x());
    }
    if (p.y() != m_placedAt.y()) {
        m_top = platform::pixelsToTwips(p.y());
        m_placedAt.setY(p.y());
    }
}

void FrmMain::setPicture(const QPixmap &picture) {
    m_picture = picture;
    update();
}

void FrmMain::popupMenu(const QPoint &globalPos) {
    mnuSet->popup(globalPos);
}

void FrmMain::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::RightButton) {
        popupMenu(e->globalPosition().toPoint());
    } else if (e->button() == Qt::LeftButton) {
        // Let the window manager move us; without one, follow the mouse ourselves.
        m_manualDrag = !(windowHandle() && windowHandle()->startSystemMove());
        m_dragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void FrmMain::mouseMoveEvent(QMouseEvent *e) {
    if (m_manualDrag && (e->buttons() & Qt::LeftButton))
        move(e->globalPosition().toPoint() - m_dragOffset);
}

void FrmMain::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        m_manualDrag = false;
}

void FrmMain::closeEvent(QCloseEvent *e) {
    if (m_closeAllowed)
        e->accept();
    else
        e->ignore();
}

void FrmMain::paintEvent(QPaintEvent *e) {
    // The raised dialog frame is drawn clipped to what is repainted, and only where that
    // reaches it. On a screen of fractional scale the area grows to whole device pixels, less
    // than one logical pixel past it.
    const QRect outer = rect();
    const bool frame = !outer.adjusted(kFrame, kFrame, -kFrame, -kFrame)
                            .contains(e->rect().adjusted(-1, -1, 1, 1));
    // A new second under no picture: nothing of the window's own to draw.
    if (!frame && m_picture.isNull())
        return;
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.save();
        p.setClipRect(m_inner->geometry(), Qt::IntersectClip);
        p.drawPixmap(m_inner->pos(), m_picture);
        p.restore();
    }
    if (!frame)
        return;
    // A two-pixel bevel and one pixel of the window's face.
    p.setPen(palette().color(QPalette::Button));
    p.drawRect(outer.adjusted(2, 2, -3, -3));
    qDrawWinPanel(&p, outer, palette(), false);
}

} // namespace horlane::shell
