#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace horlane::platform {

// One pair of an open-file filter: the name the dialog shows and the pattern it matches.
struct FileFilter {
    QString displayName;
    QString pattern; // "*.wav" matches any letter case; "*.*" matches every file
};

// The two filters the program uses, display names exactly as the dialog shows them.
QList<FileFilter> soundFileFilter();
QList<FileFilter> skinFileFilter();

// Lets the user pick one existing file.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // Shows a modal open-file dialog over owner, starting in startDir with the first filter
    // selected. Returns the chosen file's full path, or "" when cancelled. A chosen file's
    // folder becomes the process's current folder, so the next dialog opens there.
    virtual QString ShowOpenFileDialog(QWidget *owner, const QList<FileFilter> &filter,
                                       const QString &startDir) = 0;
};

} // namespace horlane::platform
