/*
 * Builds the program's file filters and shows Qt's open dialog with them. caseFreePattern rewrites
 * each filter's pattern into a case-insensitive glob inside the Qt name filter text. The dialog
 * preselects the first filter, starts in startDir and returns only an existing regular file,
 * making its folder the current directory.
 */
#include "QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace horlane::platform {

QList<FileFilter> soundFileFilter() {
    return {{QStringLiteral(u"Waveﾌｧｲﾙ(*.WAV)"), QStringLiteral("*.wav")},
            {QStringLiteral(u"全てのﾌｧｲﾙ(*.*)"), QStringLiteral("*.*")}};
}

QList<FileFilter> skinFileFilter() {
    return {{QStringLiteral(u"JPGﾌｧｲﾙ(*.JPG)"), QStringLiteral("*.jpg")},
            {QStringLiteral(u"全てのﾌｧｲﾙ(*.*)"), QStringLiteral("*.*")}};
}

static QString caseFreePattern(const QString &pattern) {
    // Windows matched "*.*" against every name, dotted or not.
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (QChar c : pattern) {
        // Only letters whose lower and upper forms differ get a bracket pair, so digits, '*', '.'
        // and caseless letters such as kana pass through unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QStringList qtNameFilters(const QList<FileFilter> &filter) {
    QStringList out;
    for (const FileFilter &f : filter)
        out << f.displayName + QStringLiteral(" (") + caseFreePattern(f.pattern) + QLatin1Char(')');
    return out;
}

QString QtFileChooser::ShowOpenFileDialog(QWidget *owner, const QList<FileFilter> &filter,
                                          const QString &startDir) {
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("openFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The display names carry their own pattern text; the added patterns stay out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList names = qtNameFilters(filter);
    dialog.setNameFilters(names);
    if (!names.isEmpty())
        dialog.selectNameFilter(names.first());
    dialog.setDirectory(startDir);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // A choice that is not a regular file gives an empty result, the same as a cancel.
    if (!chosen.isFile())
        return {};
    QDir::setCurrent(chosen.absolutePath());
    return QDir::toNativeSeparators(chosen.absoluteFilePath());
}

} // namespace horlane::platform
