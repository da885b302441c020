#include "SkinTable.h"

#include <algorithm>

namespace horlane::skin {

SkinList fillFromSettings(const SkinTable &stored) {
    SkinList out;
    out.table = stored;
    std::stable_partition(out.table.begin(), out.table.end(),
                          [](const SkinSlot &s) { return !s.name.isEmpty(); });
    for (const SkinSlot &s : out.table) {
        if (!s.name.isEmpty())
            out.names << s.name;
    }
    return out;
}

std::optional<QString> pathForEntry(const SkinTable &table, int index) {
    if (index < 0 || index >= kSkinSlots)
        return std::nullopt;
    return table[index].path;
}

AddOutcome addSkin(SkinList &list, const QString &name, const QString &path) {
    if (name.isEmpty())
        return AddOutcome::NameEmpty;
    if (list.names.size() >= kSkinSlots)
        return AddOutcome::TableFull;
    const auto n = list.names.size();
    list.names << name;
    list.table[n] = {name, path};
    return AddOutcome::Added;
}

SkinList rebuildAfterDelete(const SkinTable &table, const QStringList &kept) {
    SkinList out;
    out.table = table;
    out.names = kept.mid(0, kSkinSlots);
    for (qsizetype i = 0; i < out.names.size(); ++i) {
        const QString &e = out.names[i];
        if (out.table[i].name == e)
            continue;
        // Looks at the table as copied so far; the last slot with the name wins. With distinct
        // names a kept skin's old slot lies at or after i, so it has not been overwritten yet.
        for (SkinSlot &from : out.table) {
            if (from.name == e)
                out.table[i] = from;
        }
    }
    for (auto i = out.names.size(); i < kSkinSlots; ++i)
        out.table[i] = {};
    return out;
}

} // namespace horlane::skin
