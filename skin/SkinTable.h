#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace horlane::skin {

// One registered skin: the name shown in the list and the picture file.
struct SkinSlot {
    QString name; // empty: the slot is free
    QString path; // as typed or picked; may be empty

    friend bool operator==(const SkinSlot &, const SkinSlot &) = default;
};

inline constexpr int kSkinSlots = 10;
using SkinTable = std::array<SkinSlot, kSkinSlots>;

// The table and the names the skin list shows. Entry i of the list always stands for slot i:
// the used slots come first, without gaps, and every later slot is free.
struct SkinList {
    SkinTable table;
    QStringList names;
};

// The table as the settings file holds it, with any free slot before a used one closed up
// (a hand-edited file can have one). Used slots keep their order; free slots follow with
// whatever path they held, so a file without gaps comes back slot for slot.
SkinList fillFromSettings(const SkinTable &stored);

// The picture path for list entry index, found by position alone; none outside 0..9.
std::optional<QString> pathForEntry(const SkinTable &table, int index);

enum class AddOutcome { Added, NameEmpty, TableFull };

// Registers name and path in the next free slot, exactly as given. Nothing changes when the
// name is empty or every slot is taken. The path is not checked.
AddOutcome addSkin(SkinList &list, const QString &name, const QString &path);

// The table after the delete page's Finish: keptSlots are the old slots of the entries that
// remain in the delete list, in list order. Entry i takes its own slot's name and path, so of
// two skins with one name the one the user deleted is the one that goes. Every slot past the
// list is emptied so a deleted skin stays deleted once saved. Slot numbers outside 0..9 are
// skipped, and at most ten entries are taken.
SkinList rebuildAfterDelete(const SkinTable &table, const QList<int> &keptSlots);

} // namespace horlane::skin
