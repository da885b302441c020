/*
 * Pure geometry for placing a window's frame on a list of screens, with no state kept between
 * calls. openingPlace asks openingScreen for the screen showing the most of the frame, falling
 * back to the nearest one by gap, then clamps the frame into that screen's room one axis at a time
 * with clampedStart. reachablePlace leaves a frame that is at least a quarter visible where it is;
 * any other frame goes to whichever screen's room needs the shortest move. visibleArea merges
 * overlapping screens through a QRegion so shared pixels count once.
 */
#include "WindowPlacement.h"

#include <QRegion>

#include <algorithm>
#include <limits>

namespace horlane::platform {

namespace {

qint64 area(const QRect &r) {
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The least move along one axis that puts [start, start + length) inside [low, low + room).
int clampedStart(int start, int length, int low, int room) {
    // A span as long as the room or longer starts at its low edge: length 900 in room [0, 800)
    // gives 0, while length 300 starting at 700 clamps to 800 - 300 = 500.
    if (length >= room)
        return low;
    return std::clamp(start, low, low + room - length);
}

QRect roomOf(const ScreenArea &s) {
    // A screen reporting no available area is judged by its whole geometry instead.
    return s.available.isEmpty() ? s.geometry : s.available;
}

// How far a rectangle lies from another along one axis; 0 when they overlap on it.
qint64 gap(int start, int length, int otherStart, int otherLength) {
    // Spans are half-open, so [0, 10) against [15, 25) gives 15 - 10 = 5, and touching spans give
    // 0.
    if (start + length <= otherStart)
        return otherStart - (start + length);
    if (otherStart + otherLength <= start)
        return start - (otherStart + otherLength);
    return 0;
}

} // namespace

qint64 visibleArea(const QRect &frame, const QList<ScreenArea> &screens) {
    // Screens may overlap (a mirrored output): count each pixel once.
    QRegion shown;
    for (const ScreenArea &s : screens)
        shown += frame.intersected(s.geometry);
    qint64 total = 0;
    for (const QRect &r : shown)
        total += area(r);
    return total;
}

QPoint reachablePlace(const QRect &frame, const QList<ScreenArea> &screens) {
    // A window is never less than a pixel; a degenerate frame is judged by its corner.
    const QRect judged = frame.isEmpty() ? QRect(frame.topLeft(), QSize(1, 1)) : frame;
    // Multiplying instead of dividing keeps the quarter test exact: a 100x100 frame showing 2500
    // square pixels stays put.
    if (screens.isEmpty() || 4 * visibleArea(judged, screens) >= area(judged))
        return frame.topLeft();

    QPoint best = frame.topLeft();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const ScreenArea &s : screens) {
        const QRect room = roomOf(s);
        if (room.isEmpty())
            continue;
        const QPoint place(clampedStart(judged.x(), judged.width(), room.x(), room.width()),
                           clampedStart(judged.y(), judged.height(), room.y(), room.height()));
        const qint64 dx = place.x() - judged.x();
        const qint64 dy = place.y() - judged.y();
        // Squared distances compare the same as real ones, and qint64 keeps the squares from
        // overflowing.
        const qint64 distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = place;
        }
    }
    return best;
}

int openingScreen(const QRect &frame, const QList<ScreenArea> &screens) {
    const QRect judged = frame.isEmpty() ? QRect(frame.topLeft(), QSize(1, 1)) : frame;
    int chosen = -1;
    qint64 mostShown = 0;
    qint64 leastGap = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i].geometry;
        if (g.isEmpty())
            continue;
        const qint64 shown = area(judged.intersected(g));
        // Strict comparison keeps the earlier screen when two show equal areas.
        if (shown > mostShown) {
            mostShown = shown;
            chosen = i;
        } else if (mostShown == 0) {
            const qint64 dx = gap(judged.x(), judged.width(), g.x(), g.width());
            const qint64 dy = gap(judged.y(), judged.height(), g.y(), g.height());
            const qint64 distance = dx * dx + dy * dy;
            if (distance < leastGap) {
                leastGap = distance;
                chosen = i;
            }
        }
    }
    return chosen;
}

QPoint openingPlace(const QRect &frame, const QList<ScreenArea> &screens) {
    const int on = openingScreen(frame, screens);
    if (on < 0)
        return frame.topLeft();
    const QRect room = roomOf(screens[on]);
    // An empty frame is clamped as one pixel, matching how the other functions judge a degenerate
    // frame by its corner.
    const QSize size = frame.size().expandedTo(QSize(1, 1));
    return {clampedStart(frame.x(), size.width(), room.x(), room.width()),
            clampedStart(frame.y(), size.height(), room.y(), room.height())};
}

} // namespace horlane::platform
