#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace horlane::platform {

// Opens a document in the desktop's viewer.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // Starts opening path and returns at once. done(true) follows once a viewer took the
    // file, done(false) when none could; done is called exactly once, on the event loop.
    virtual void open(const QString &path, std::function<void(bool opened)> done) = 0;
};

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
