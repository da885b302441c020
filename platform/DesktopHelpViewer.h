#pragma once

#include "IHelpViewer.h"

#include <QObject>

namespace horlane::platform {

// Runs xdg-open and reads its exit status: only that tells whether a viewer was found.
class DesktopHelpViewer final : public IHelpViewer {
public:
    DesktopHelpViewer() = default;
    ~DesktopHelpViewer() override;
    void open(const QString &path, std::function<void(bool opened)> done) override;

private:
    QObject m_running; // parent of the xdg-open processes not yet ended
};

} // namespace horlane::platform
