#pragma once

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

} // namespace horlane::platform
