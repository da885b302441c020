#pragma once

#include "SkinTable.h"

#include <QString>

namespace horlane::skin {

// The skins' settings: the table of registered skins and the skin shown.
struct SkinSettings {
    SkinTable table;
    QString currentPath; // may name a picture that can't be shown; it is kept all the same
};

} // namespace horlane::skin
