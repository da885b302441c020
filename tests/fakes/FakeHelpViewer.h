#pragma once

#include "platform/IHelpViewer.h"

#include <QStringList>

class FakeHelpViewer final : public horlane::platform::IHelpViewer {
public:
    bool open(const QString &path) override {
        opened << path;
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};
