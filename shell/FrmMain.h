#pragma once

#include "ClockLineLabel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace horlane::shell {

// The clock window: borderless, no taskbar button, moved by dragging anywhere on it.
// Its place and size are kept in twips exactly as given; pixels are only for the screen.
class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);

    QLabel *lblWhere;
    ClockLineLabel *lblDateShow;
    QLabel *lblWhereElse;
    ClockLineLabel *lblDateWorld;
    QTimer *tmrDateTime;
    QMenu *mnuSet;
    QAction *mnuOptionItem;
    QAction *mnuHelpItem;
    QAction *mnuOpenItem;
    QAction *mnuCloseItem;
    QAction *mnuExitItem;

    int topTwips() const { return m_top; }
    int leftTwips() const { return m_left; }
    int heightTwips() const { return m_height; }
    int widthTwips() const { return m_width; }
    void setTopTwips(int v);
    void setLeftTwips(int v);
    void setHeightTwips(int v);
    void setWidthTwips(int v);

    // Whether the desktop reports where the window is. Where it doesn't (Wayland), moves
    // leave the place in twips as it was read.
    void setPlaceReported(bool reported) { m_placeReported = reported; }

    // The background picture, drawn at its own size from the top-left corner.
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

    // Close requests from the window manager are refused; only the exit path closes us.
    void allowClose() { m_closeAllowed = true; }

    // Pops the menu up at a screen position (the right button, or the tray icon).
    void popupMenu(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void applyPlace();
    void applySize();

    QWidget *m_inner = nullptr; // inside the frame; holds the labels
    int m_top = 0;
    int m_left = 0;
    int m_height = 0;
    int m_width = 0;
    QPoint m_placedAt; // where we last put the window, in pixels
    bool m_placeReported = true;
    QPixmap m_picture;
    bool m_closeAllowed = false;
    bool m_manualDrag = false;
    QPoint m_dragOffset;
};

} // namespace horlane::shell
