#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QTabWidget;

namespace horlane::shell {

// A page of a tab control whose controls are placed, in twips, from the tab control's own
// top-left corner rather than the page's. The room the style gives the tab row and the
// page's border then never moves them: they are placed again whenever the page is.
class TabPage : public QWidget {
    Q_OBJECT
public:
    // Adds itself to tabs as a page with the caption.
    TabPage(QTabWidget *tabs, const QString &caption);

    void place(QWidget *w, int left, int top, int width, int height);

protected:
    bool event(QEvent *e) override;

private:
    void applyPlaces();

    QTabWidget *m_tabs;
    QList<std::pair<QPointer<QWidget>, QRect>> m_places;
};

} // namespace horlane::shell
