#pragma once

#include "ProfileDocument.h"

#include <QString>

namespace horlane::platform {

// Reads a whole file. Returns false when it can't be opened; a missing file gives an empty doc.
bool loadProfile(const QString &path, ProfileDocument *doc);

// Saves the document as saveFileDurably saves bytes: the old file or the new, whatever stops
// the save. On failure returns false and sets *error to a one-line reason.
bool saveProfileAtomically(const QString &path, const ProfileDocument &doc, QString *error,
                           QString *note = nullptr);

} // namespace horlane::platform
