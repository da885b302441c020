/*
 * Reads a profile file into a ProfileDocument and writes one back as bytes through
 * saveFileDurably.
 */
#include "ProfileFile.h"

#include "DurableSave.h"

#include <QFile>
#include <QFileInfo>

namespace horlane::platform {

bool loadProfile(const QString &path, ProfileDocument *doc) {
    const QFileInfo info(path);
    // A missing file is no failure: the caller gets an empty document and true. On every false
    // return *doc is left as it was.
    if (!info.exists()) {
        *doc = ProfileDocument();
        return true;
    }
    if (info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    *doc = ProfileDocument::fromBytes(bytes);
    return true;
}

bool saveProfileAtomically(const QString &path, const ProfileDocument &doc, QString *error,
                           QString *note) {
    return saveFileDurably(path, doc.toBytes(), error, note);
}

} // namespace horlane::platform
