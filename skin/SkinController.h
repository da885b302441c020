#pragma once

#include "SkinSettings.h"

#include "platform/PictureFile.h"
#include "shell/OptionPages.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace horlane::platform {
class IFileChooser;
class IMessageBoxes;
} // namespace horlane::platform

namespace horlane::shell {
class FrmMain;
class FrmSkin1;
} // namespace horlane::shell

namespace horlane::skin {

// Connects the skin rules to their controls: the skin list and its two buttons on the
// options window, the clock window's background and the wizard. Holds the skin table and
// the current skin path for the whole run.
class SkinController : public QObject {
    Q_OBJECT
public:
    SkinController(shell::FrmMain *main, const shell::SkinPage &page,
                   platform::IMessageBoxes *boxes, platform::IFileChooser *files,
                   QObject *parent = nullptr);
    ~SkinController() override;

    // Start-up: the table and its names into the list, none selected, and the saved skin
    // shown; false when it can't be.
    bool restore(const SkinSettings &s);
    // The table and the current path, as restore takes them.
    SkinSettings collect() const;
    // Start-up: shows the saved skin and makes its path current even when the picture
    // can't be shown. False when it can't, so start-up can say so its own way.
    bool applySaved(const QString &path);

    // Makes the picture at path the clock window's background, one picture pixel to one
    // logical pixel; the empty path clears it. False, changing nothing, when the file is
    // missing, is not a regular file, is not a picture or is too large to read; the report
    // that follows says which.
    bool showSkinPicture(const QString &path);

    // The Click of the skin list, for entry index.
    void chooseEntry(int index);
    // "スキンなし"
    void noSkin();
    // "スキン追加ウィザード": a fresh wizard, or the open one restored if minimised and brought
    // forward unchanged.
    void openWizard();
    // Closes an open wizard without any change, as at exit.
    void closeWizard();

    const SkinTable &table() const { return m_table; }
    const QString &currentPath() const { return m_currentPath; }
    shell::FrmSkin1 *wizard() const;

signals:
    // A fresh wizard, about to be shown for the first time.
    void wizardOpening(QWidget *wizard);

private:
    void next();
    void back();
    void finish();
    void finishAdding();
    void finishDeleting();
    void deleteSelected();
    void browse();
    // The skin list's entries, none selected.
    void setListNames(const QStringList &names);
    void appendListName(const QString &name);
    QStringList listNames() const;
    void reportUnreadable(QWidget *owner, const QString &path);

    shell::FrmMain *m_main;
    shell::SkinPage m_page;
    platform::IMessageBoxes *m_boxes;
    platform::IFileChooser *m_files;
    SkinTable m_table;
    QString m_currentPath;
    platform::PictureError m_lastError = platform::PictureError::None;
    QPointer<shell::FrmSkin1> m_wizard;
};

} // namespace horlane::skin
