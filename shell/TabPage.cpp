#include "TabPage.h"

#include "Layout.h"

#include <QEvent>
#include <QTabWidget>

namespace horlane::shell {

TabPage::TabPage(QTabWidget *tabs, const QString &caption) : m_tabs(tabs) {
    tabs->addTab(this, caption);
}

void TabPage::place(QWidget *w, int left, int top, int width, int height) {
    m_places.append({w, QRect(left, top, width, height)});
    applyPlaces();
}

bool TabPage::event(QEvent *e) {
    // The tab control sets a page's geometry before showing it: its corner inside the
    // control is known from then on. The page sits at the stack's corner, so a change of
    // the tab row comes as a resize.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show)
        applyPlaces();
    return QWidget::event(e);
}

void TabPage::applyPlaces() {
    const QPoint corner = mapTo(m_tabs, QPoint(0, 0));
    for (const auto &[w, twips] : std::as_const(m_places)) {
        if (!w)
            continue;
        placeTwips(w, twips.left(), twips.top(), twips.width(), twips.height());
        w->move(w->pos() - corner);
    }
}

} // namespace horlane::shell
