#pragma once

class QCoreApplication;

namespace horlane::platform {

// Qt's own texts (standard buttons, text boxes' context menus, the file dialog) in Japanese,
// whatever the user's locale: the whole program speaks Japanese. Returns whether Qt's
// Japanese catalogue was found and installed.
bool installJapaneseQtTexts(QCoreApplication *app);

} // namespace horlane::platform
