#include "QtMessageBoxes.h"

#include "WholeOnScreen.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace horlane::platform {

namespace {
// Room in a title bar beside its text: the window icon, the close button and margins.
constexpr int kTitleBarRoom = 96;
// What a window manager adds above and below a box, when it has not told us yet.
constexpr int kFrameRoom = 40;

// A box no taller than its screen. Its text grows it as QMessageBox lays it out; a text too
// long for the screen scrolls inside the box instead, between the icon and the buttons, so
// the buttons stay on the screen and every line can still be read.
class ScreenFitBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *e) override {
        // Once its text scrolls, the box keeps the size it was fitted to: QMessageBox sizes
        // itself to its text again at every layout request, and unwraps the text to measure it.
        if (m_fitted && e->type() == QEvent::LayoutRequest)
            return QDialog::event(e);
        return QMessageBox::event(e);
    }

    void showEvent(QShowEvent *e) override {
        // Sizes the box to its text and places it.
        QMessageBox::showEvent(e);
        if (fitScreen())
            adjustPosition(parentWidget());
        // Centred on its owner, it may stand partly off the screen (a clock by an edge).
        WholeOnScreen::keep(this)->fit();
    }

private:
    bool fitScreen() {
        const QRect available = screen()->availableGeometry();
        const int frame = std::max(frameGeometry().height() - height(), kFrameRoom);
        const int limit = available.height() - frame;
        if (height() <= limit)
            return false;
        auto *grid = qobject_cast<QGridLayout *>(layout());
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const int at = grid && label ? grid->indexOf(label) : -1;
        if (at < 0)
            return false;
        int row, column, rows, columns;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        // Laid out at the size just given: some window systems send the resize only later.
        grid->setGeometry(contentsRect());
        const QSize shown = label->size();
        grid->removeWidget(label);
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("messageScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setWidgetResizable(true);
        scroll->setWidget(label);
        label->setWordWrap(true);
        // The box's own colour behind the text, as before.
        scroll->viewport()->setAutoFillBackground(false);
        label->setAutoFillBackground(false);
        grid->addWidget(scroll, row, column, rows, columns);
        // The box is already showing: a child added now shows only when told.
        scroll->show();
        // The box keeps its width; its height shrinks by what it stood over the screen.
        scroll->setMinimumSize(shown.width(), std::max(shown.height() - (height() - limit), 1));
        grid->activate();
        const int over = grid->totalMinimumSize().height() - limit;
        if (over > 0)
            scroll->setMinimumHeight(std::max(scroll->minimumHeight() - over, 1));
        grid->activate();
        setFixedSize(std::max(width(), grid->totalMinimumSize().width()),
                     grid->totalMinimumSize().height());
        m_fitted = true;
        return true;
    }

    bool m_fitted = false;
};
} // namespace

int QtMessageBoxes::show(QWidget *owner, const QString &text, const QString &title, BoxIcon icon,
                         BoxButtons buttons) {
    ScreenFitBox box(owner);
    box.setObjectName(QStringLiteral("messageBox"));
    WholeOnScreen::keep(&box);
    box.setWindowTitle(title);
    // A title bar with the close button alone, as on Windows.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setText(text);
    switch (icon) {
    case BoxIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case BoxIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case BoxIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case BoxIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case BoxIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (buttons) {
    case BoxButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // Plain buttons, as Windows draws them; some desktop styles put pictures on them.
    for (QAbstractButton *b : box.buttons())
        b->setIcon(QIcon());
    // Wide enough for the whole title beside the window manager's icon and button. Added
    // last: the box builds its layout afresh whenever its text, icon or buttons change.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int titleWidth = QFontMetrics(box.font()).horizontalAdvance(title) + kTitleBarRoom;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    case QMessageBox::Cancel:
        return AnswerCancel;
    default:
        return AnswerOk;
    }
}

} // namespace horlane::platform
