#pragma once

#include <QList>
#include <QString>

#include <optional>

class QTreeWidget;

namespace horlane::alarm {

// The alarm list as the list view holds it: one row per entry, the time text in the first
// column and the message in the second. There is no other copy.
class AlarmList {
public:
    explicit AlarmList(QTreeWidget *view) : m_view(view) {}

    int count() const;
    QString timeText(int row) const;
    QString message(int row) const;
    QList<QString> timeTexts() const;
    void append(const QString &timeText, const QString &message);

    // The row the user selected, if any.
    std::optional<int> selectedRow() const;

    // A row keeps its id while it lives, so whoever asked a question about it can remove
    // exactly that row afterwards, wherever the other rows went meanwhile.
    quint64 idOf(int row);
    // Removes the row with that id; false when it is gone already.
    bool remove(quint64 id);

private:
    QTreeWidget *m_view;
    quint64 m_lastId = 0;
};

} // namespace horlane::alarm
