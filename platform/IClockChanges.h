#pragma once

#include <QObject>

namespace horlane::platform {

// Tells when the wall clock moved other than by running on: it was set, or the machine woke
// from sleep. Timers count elapsed time, so without this a display would wait out the old
// delay and show a stale time meanwhile.
class IClockChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when some moves go unseen, so the clock has to be looked at now and then.
    virtual bool seesEveryChange() const = 0;

signals:
    void changed();
    // The machine's time zone changed: the local time read from now on is in the new zone.
    // Not sent when the zone is fixed for this program (TZ).
    void zoneChanged();
};

} // namespace horlane::platform
