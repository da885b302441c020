#pragma once

#include "platform/IHelpViewer.h"
#include "platform/IMessageBoxes.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace horlane::core {

// ShowHelp: opens the help page in the desktop's viewer for an owner window, and tells the
// user in a box when the page or a viewer is missing.
class HelpCall : public QObject {
    Q_OBJECT
public:
    // fallbackOwner owns the box when the asking window has closed meanwhile.
    HelpCall(platform::IHelpViewer *viewer, platform::IMessageBoxes *boxes, QString path,
             QWidget *fallbackOwner, QObject *parent = nullptr);

    void show(QWidget *owner);
    // The program is ending: a late answer shows no box.
    void end() { m_ended = true; }

private:
    platform::IHelpViewer *m_viewer;
    platform::IMessageBoxes *m_boxes;
    QString m_path;
    QPointer<QWidget> m_fallbackOwner;
    bool m_ended = false;
};

} // namespace horlane::core
