#include "IHelpViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace horlane::platform {

bool DesktopHelpViewer::open(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace horlane::platform
