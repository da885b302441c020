#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace horlane::platform {

QString AppDirectory() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString DataDirectory(const QString &appDirectory) {
    // The help page marks the folder that holds the program's files.
    if (QFileInfo::exists(appDirectory + QLatin1String("horlane.html")))
        return appDirectory;
    const QString installed =
        QDir::cleanPath(appDirectory + QLatin1String("../share/horlane")) + QLatin1Char('/');
    if (QFileInfo(installed).isDir())
        return installed;
    return appDirectory;
}

QString soundModulePath(const QString &appDirectory) {
    const QString beside = appDirectory + QLatin1String("horlane-sound");
    if (QFileInfo::exists(beside + QLatin1String(".so")))
        return beside;
    const QString installed =
        QDir::cleanPath(appDirectory + QLatin1String("../libexec/horlane/horlane-sound"));
    if (QFileInfo::exists(installed + QLatin1String(".so")))
        return installed;
    return beside;
}

QString findFileIgnoringCase(const QString &dir, const QString &name) {
    QDir d(dir);
    const QString exact = d.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    }
    return exact;
}

QString settingsFilePath(const QString &appDirectory, const QString &userConfigDirectory) {
    // An installed program's folder is shared by every user, even where it happens to be
    // writable (for root, or a prefix inside the home folder): settings go per user.
    const bool installed = DataDirectory(appDirectory) != appDirectory;
    if (!installed) {
        const QString beside =
            findFileIgnoringCase(appDirectory, QString::fromLatin1(kSettingsFileName));
        const QFileInfo file(beside);
        const bool folderWritable = QFileInfo(appDirectory).isWritable();
        // A file its owner made read-only is still the settings: read at start, left as it is
        // at exit. Another user's file that we may not write is not ours to use.
        const bool frozen =
            file.exists() && file.isReadable() && !(file.permissions() & QFileDevice::WriteOwner);
        if (frozen || (file.exists() ? file.isWritable() && folderWritable : folderWritable))
            return beside;
    }
    QDir().mkpath(userConfigDirectory);
    return findFileIgnoringCase(userConfigDirectory, QString::fromLatin1(kSettingsFileName));
}

QString settingsFilePath() {
    return settingsFilePath(AppDirectory(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace horlane::platform
