#pragma once

#include <QString>

namespace horlane::platform {

// Opens a document in the desktop's viewer.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // Returns false when no viewer could be started for the file.
    virtual bool open(const QString &path) = 0;
};

class DesktopHelpViewer final : public IHelpViewer {
public:
    bool open(const QString &path) override;
};

} // namespace horlane::platform
