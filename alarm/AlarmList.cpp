/*
 * Treats the tree view as the only store of alarm entries, reading and writing rows by index. Row
 * ids live in the first column's user-role data. idOf hands one out from a counter the first time
 * it is asked, and remove finds rows by that id, so indexes may shift between the two calls.
 */
#include "AlarmList.h"

#include <QTreeWidget>

namespace horlane::alarm {

namespace {
constexpr int kIdRole = Qt::UserRole;
}

int AlarmList::count() const {
    return m_view->topLevelItemCount();
}

QString AlarmList::timeText(int row) const {
    return m_view->topLevelItem(row)->text(0);
}

QString AlarmList::message(int row) const {
    return m_view->topLevelItem(row)->text(1);
}

QList<QString> AlarmList::timeTexts() const {
    QList<QString> out;
    for (int i = 0; i < count(); ++i)
        out << timeText(i);
    return out;
}

void AlarmList::append(const QString &timeText, const QString &message) {
    auto *row = new QTreeWidgetItem(m_view);
    row->setText(0, timeText);
    row->setText(1, message);
}

std::optional<int> AlarmList::selectedRow() const {
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return m_view->indexOfTopLevelItem(selected.first());
}

quint64 AlarmList::idOf(int row) {
    QTreeWidgetItem *item = m_view->topLevelItem(row);
    const QVariant id = item->data(0, kIdRole);
    if (id.isValid())
        return id.toULongLong();
    // Ids start at 1 and only grow, so no handed-out id equals the 0 that a row without one reads
    // as in remove.
    item->setData(0, kIdRole, ++m_lastId);
    return m_lastId;
}

bool AlarmList::remove(quint64 id) {
    for (int i = 0; i < count(); ++i) {
        QTreeWidgetItem *item = m_view->topLevelItem(i);
        if (item->data(0, kIdRole).toULongLong() == id) {
            delete m_view->takeTopLevelItem(i);
            return true;
        }
    }
    return false;
}

} // namespace horlane::alarm
