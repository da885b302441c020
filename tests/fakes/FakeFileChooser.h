#pragma once

#include "platform/IFileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <functional>

// Records every dialog and answers from a script; a chosen path moves the current folder
// as the real dialog does.
class FakeFileChooser final : public horlane::platform::IFileChooser {
public:
    struct Shown {
        QWidget *owner;
        QList<horlane::platform::FileFilter> filter;
        QString startDir;
    };

    QString ShowOpenFileDialog(QWidget *owner, const QList<horlane::platform::FileFilter> &filter,
                               const QString &startDir) override {
        shown.append({owner, filter, startDir});
        const QString path = answers.isEmpty() ? QString() : answers.takeFirst();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            QDir::setCurrent(QFileInfo(path).absolutePath());
        return path;
    }

    QList<Shown> shown;
    QStringList answers; // "" is a cancelled dialog
};
