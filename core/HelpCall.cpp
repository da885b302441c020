/*
 * Opens the help page for an owner window through the viewer it is given, first checking that the
 * file exists and showing a box at once when it does not. The viewer answers later through a
 * callback, which holds guarded pointers to this object and to the asking window, so an answer
 * arriving after either is destroyed, or after end(), shows nothing.
 */
#include "HelpCall.h"

#include "text/FixedText.h"

#include <QFile>
#include <QWidget>

namespace horlane::core {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::kAppTitle;
using text::text;

namespace {
constexpr char16_t kHelpMissing[] = u"ヘルプファイルが見つかりません。\r\n\r\n%1";
constexpr char16_t kHelpNoViewer[] = u"ヘルプを表示するプログラムが見つかりません。\r\n\r\n%1";
} // namespace

HelpCall::HelpCall(platform::IHelpViewer *viewer, platform::IMessageBoxes *boxes, QString path,
                   QWidget *fallbackOwner, QObject *parent)
    : QObject(parent), m_viewer(viewer), m_boxes(boxes), m_path(std::move(path)),
      m_fallbackOwner(fallbackOwner) {}

void HelpCall::show(QWidget *owner) {
    if (!QFile::exists(m_path)) {
        m_boxes->show(owner, text(kHelpMissing).arg(m_path), text(kAppTitle), BoxIcon::Exclamation,
                      BoxButtons::Ok);
        return;
    }
    // The answer comes while the clock goes on; by then the welcome dialog that asked may
    // have closed, and the program may be ending.
    m_viewer->open(
        m_path, [self = QPointer<HelpCall>(this), asker = QPointer<QWidget>(owner)](bool opened) {
            if (opened || !self || self->m_ended)
                return;
            // A hidden asker, such as a welcome dialog that has since closed, gives way to the
            // fallback owner, which is itself null once destroyed.
            QWidget *boxOwner =
                asker && asker->isVisible() ? asker.data() : self->m_fallbackOwner.data();
            self->m_boxes->show(boxOwner, text(kHelpNoViewer).arg(self->m_path), text(kAppTitle),
                                BoxIcon::Exclamation, BoxButtons::Ok);
        });
}

} // namespace horlane::core
