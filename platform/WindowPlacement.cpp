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
    if (length >= room)
        return low;
    return std::clamp(start, low, low + room - length);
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
    if (screens.isEmpty() || 4 * visibleArea(judged, screens) >= area(judged))
        return frame.topLeft();

    QPoint best = frame.topLeft();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const ScreenArea &s : screens) {
        const QRect room = s.available.isEmpty() ? s.geometry : s.available;
        if (room.isEmpty())
            continue;
        const QPoint place(clampedStart(judged.x(), judged.width(), room.x(), room.width()),
                           clampedStart(judged.y(), judged.height(), room.y(), room.height()));
        const qint64 dx = place.x() - judged.x();
        const qint64 dy = place.y() - judged.y();
        const qint64 distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = place;
        }
    }
    return best;
}

} // namespace horlane::platform
