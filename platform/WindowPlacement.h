#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace horlane::platform {

// One screen: all of it, and the part left to windows once panels are taken off.
struct ScreenArea {
    QRect geometry;
    QRect available;
};

// How much of the frame the screens show together, in square pixels.
qint64 visibleArea(const QRect &frame, const QList<ScreenArea> &screens);

// Where a window with this frame should stand so it can be reached. A frame the screens show
// at least a quarter of stays where it is: people park a clock partly off an edge. Any other
// moves the least distance that puts it wholly inside the nearest screen's available area (its
// top-left corner inside, when it is larger than that). Returns the frame's new top-left.
QPoint reachablePlace(const QRect &frame, const QList<ScreenArea> &screens);

// The screen a window with this frame opens on: the one that shows the most of it, or the
// nearest when none shows any of it. -1 without screens.
int openingScreen(const QRect &frame, const QList<ScreenArea> &screens);

// Where a window that opens with this frame should stand so all of it, buttons included, can
// be seen. A frame wholly inside the available area of the screen it opens on stays where it
// is; any other moves the least distance that puts it wholly inside. Along a side where it is
// larger than that area, it starts at the area's edge (top or left). Returns the frame's new
// top-left.
QPoint openingPlace(const QRect &frame, const QList<ScreenArea> &screens);

} // namespace horlane::platform
