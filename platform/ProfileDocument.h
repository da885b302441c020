#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace horlane::platform {

enum class ProfileEncoding { Cp932, Utf16Le };

// One profile (INI) file held in memory. Reading and writing follow the Windows profile
// functions, so the same file moves between Windows and us unchanged; a write keeps every
// line it does not change byte for byte.
class ProfileDocument {
public:
    ProfileDocument() = default;

    // Bytes as found on disk: CP932, or UTF-16LE when they start with its byte-order mark.
    static ProfileDocument fromBytes(const QByteArray &bytes);

    // The value of key in section, or "" when the section, the key or the value is missing.
    QString value(const QString &section, const QString &key) const;

    // Replaces the key's value in place, or adds the key (and the section) as Windows does.
    // A value that reading would change is written in double quotes so it reads back as given;
    // a line break in it is written as a space, since it would end the line.
    void setValue(const QString &section, const QString &key, const QString &value);

    // CP932 unless some text can't be held in it; then the whole file is UTF-16LE with a BOM.
    QByteArray toBytes() const;

private:
    struct Line {
        QString text;        // without its line end
        QString lineEnd;     // "\r\n", "\n", "\r", or "" on a last line that has none
        QByteArray raw;      // text and line end as read, in the source encoding
        bool edited = false; // raw is stale; encode text and line end instead
    };
    struct Section {
        qsizetype header = -1; // index of the [name] line, -1 when missing
        qsizetype end = 0;     // index of the next section's header, or the line count
    };

    Section findSection(QStringView name) const;
    qsizetype findKey(const Section &section, QStringView key) const;
    void ensureLineEnd(qsizetype index);

    std::vector<Line> m_lines;
    ProfileEncoding m_sourceEncoding = ProfileEncoding::Cp932;
};

} // namespace horlane::platform
