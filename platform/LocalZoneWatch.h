#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <sys/types.h>

class QSocketNotifier;

namespace horlane::platform {

// Follows the machine's time zone file (/etc/localtime) so the local time follows a change of
// zone at once: the C library reads that file once and keeps it. Tools swap a link or rename a
// new file into place, seen only on the folder (inotify); a file written in place is seen on
// the file; one mounted over it moves no watch at all, so the mount table is watched too.
// Nothing wakes while nothing changes.
class LocalZoneWatch : public QObject {
    Q_OBJECT
public:
    explicit LocalZoneWatch(QByteArray zoneFile = QByteArrayLiteral("/etc/localtime"),
                            QObject *parent = nullptr);
    ~LocalZoneWatch() override;

    // Whether file changes are seen (inotify is there).
    bool isWatching() const { return m_inotify >= 0; }

    // Looks at the file now: when it is another file or was changed, the C library reads it
    // again and zoneChanged() follows. A missing file keeps the zone in use until one is back.
    void check();

signals:
    void zoneChanged();

private:
    struct Identity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modified = 0; // ns
        bool operator==(const Identity &) const = default;
    };
    static Identity identityOf(const QByteArray &path);
    void watchAgain();
    void onFileEvents();
    void onMountsChanged();

    QByteArray m_zoneFile;
    Identity m_seen;
    int m_inotify = -1;
    QSocketNotifier *m_fileNotifier = nullptr;
    int m_mounts = -1;
    QSocketNotifier *m_mountNotifier = nullptr;
    // Watch descriptors of the folders on the way to the zone file, with the names in each
    // that lead there; and the one of the file itself.
    QHash<int, QList<QByteArray>> m_folders;
    int m_file = -1;
};

} // namespace horlane::platform
