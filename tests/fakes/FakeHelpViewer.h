#pragma once

#include "platform/IHelpViewer.h"

#include <QList>
#include <QStringList>

// Records every file asked for; each answer waits until the test gives it with finish().
class FakeHelpViewer final : public horlane::platform::IHelpViewer {
public:
    void open(const QString &path, std::function<void(bool opened)> done) override {
        opened << path;
        pending << std::move(done);
    }
    // Answers the oldest request still waiting.
    void finish(bool opened) {
        if (!pending.isEmpty())
            pending.takeFirst()(opened);
    }
    QStringList opened;
    QList<std::function<void(bool)>> pending;
};
