#pragma once

#include "IFileChooser.h"

#include <QStringList>

namespace horlane::platform {

// The Qt file dialog.
class QtFileChooser final : public IFileChooser {
public:
    QString ShowOpenFileDialog(QWidget *owner, const QList<FileFilter> &filter,
                               const QString &startDir) override;
};

// Qt name filters for a filter list: each display name kept whole, its pattern made
// case-insensitive ("*.[wW][aA][vV]") and "*.*" widened to every file.
QStringList qtNameFilters(const QList<FileFilter> &filter);

} // namespace horlane::platform
