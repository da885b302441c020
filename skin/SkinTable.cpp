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

SkinList rebuildAfterDelete(const SkinTable &table, const QList<int> &keptSlots) {
    SkinList out;
    // The list keeps the table's order and deletion only removes entries, so each kept slot
    // lies at or after its new place; reading from the old table needs no such care anyway.
    for (int slot : keptSlots) {
        if (slot < 0 || slot >= kSkinSlots || out.names.size() >= kSkinSlots)
            continue;
        out.table[out.names.size()] = table[slot];
        out.names << table[slot].name;
    }
    return out;
}

} // namespace horlane::skin
