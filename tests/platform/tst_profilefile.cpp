/*
 * Checks a profile document type and its load and save functions against byte images and real
 * files. Data rows built by readRow and writeRow feed readAndWrite, which parses bytes, reads or
 * sets one value and compares the result with the expected bytes in CP932 or UTF-16LE. Seeded
 * random rounds check that written values read back unchanged and that UTF-16LE units pass through
 * as they are. The file-level slots build folders, links, bind mounts, size limits or refused
 * system calls, call saveProfileAtomically, and then check the bytes, inode, mode and folder
 * listing. Some slots run in a child process through RUN_IN_CHILD, and the program's own umask
 * override counts every umask call.
 */
#include "ChildRun.h"
#include "SeededRuns.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace horlane::platform;

namespace {
// Counts calls made through the umask override below; newFileTakesTheUmask sets it to zero just
// before its save and expects it to stay zero.
std::atomic<int> umaskCalls{0};
} // namespace

// Every umask call in this program, the save's included, comes here and is counted.
extern "C" mode_t umask(mode_t mask) noexcept {
    // Counted before the call, so a call is recorded even though the mask returned is the old one.
    umaskCalls.fetch_add(1);
    // Goes straight to the system call: calling ::umask here would reach this same C-linkage
    // function and recurse. The kernel returns the previous mask.
    return mode_t(::syscall(SYS_umask, mask));
}

namespace {

// CP932 bytes. ソ, 表, ゾ and 纊 end in 0x5C, 0x5D or an ASCII letter as their trail byte.
const QByteArray SO("\x83\x5c", 2);     // ソ
const QByteArray HYO("\x95\x5c", 2);    // 表
const QByteArray ZO("\x83\x5d", 2);     // ゾ
const QByteArray KANA_A("\x83\x41", 2); // ア; ヂ is 0x83 0x61
const QByteArray NEC_KO("\xed\x40", 2); // 纊, also coded 0xFA 0x5C; iconv writes the latter

// The little-endian byte-order mark that opens every UTF-16LE image built by utf16, and that
// readAndWrite expects at the start of output that switched to UTF-16LE.
const QByteArray BOM("\xff\xfe", 2);

// Builds a UTF-16LE file image: the mark, then each QString code unit with its low byte first. A
// character outside the BMP comes out as its two surrogate units. For example "A" gives FF FE 41
// 00.
QByteArray utf16(const QString &text) {
    QByteArray out = BOM;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Wraps a NUL-terminated literal so that concatenating it with the CP932 constants yields a
// QByteArray; it stops at the first NUL byte.
QByteArray bytes(const char *text) {
    return QByteArray(text);
}

// Adds a read row: the write flag is false, the value column holds the expected result of value(),
// and "after" is left empty because a read row never uses it.
void readRow(const char *name, const QByteArray &file, const QString &section, const QString &key,
             const QString &expected) {
    QTest::newRow(name) << file << section << key << false << expected << QByteArray();
}

// Adds a write row: value is passed to setValue, and expected is the exact byte image toBytes must
// return afterwards.
void writeRow(const char *name, const QByteArray &file, const QString &section, const QString &key,
              const QString &value, const QByteArray &expected) {
    QTest::newRow(name) << file << section << key << true << value << expected;
}

// Lists every entry, hidden and system ones included, so any leftover temporary file changes the
// list compared before and after a save.
QStringList fileNames(const QString &dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path) {
    QFile f(path);
    // A fixed marker for an unreadable file, so a missing file cannot compare equal to an expected
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    // True only when the file opened and every byte was written; WriteOnly truncates an existing
    // file first.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

// Each private slot is a QTest case; a slot ending in _data supplies the rows for the slot of the
// same name.
class TstProfileFile : public QObject {
    Q_OBJECT

private slots:
    void readAndWrite_data();
    void readAndWrite();
    void anySingleLineTextRoundTrips();
    void lineBreakInValueMakesNoLine();
    void utf16SameAsPlainConversion();
    void fileFunctions();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void leftoversOfAnInterruptedSaveGo();
    void linkStaysALink_data();
    void linkStaysALink();
    void refusedReplaceWritesInPlace_data();
    void refusedReplaceWritesInPlace();
    void readOnlyFileIsLeftAlone_data();
    void readOnlyFileIsLeftAlone();
    void newFileTakesTheUmask_data();
    void newFileTakesTheUmask();
};

// One table serves both reads and writes; the write column picks which path readAndWrite takes.
void TstProfileFile::readAndWrite_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("value"); // read: expected; write: the value set
    QTest::addColumn<QByteArray>("after");

    const QString A = QStringLiteral("A");
    const QString k = QStringLiteral("k");
    // A base file with one section and one key; the missing-section and missing-key rows look up
    // other names in it.
    const QByteArray ak = bytes("[A]\r\nk=v\r\n");

    // An empty byte array stands for a file that does not exist, and every lookup in it returns an
    // empty string.
    readRow("missing file", QByteArray(), A, k, "");
    readRow("missing section", ak, "B", k, "");
    readRow("missing key", ak, A, "j", "");
    readRow("empty value", bytes("[A]\r\nk=\r\nj=1\r\n"), A, k, "");
    // The line without "=" defines no key, so the lookup goes on and finds "1" on the following
    // line.
    readRow("line without = is no key", bytes("[A]\r\nk\r\nk=1\r\n"), A, k, "1");
    readRow("names ignore letter case", bytes("[SeC]\r\nKeY=v\r\n"), "sEc", "kEy", "v");
    // Blanks and tabs are trimmed around the brackets, the section name, the key and the value,
    // while the double blank inside the value stays.
    readRow("blanks and tabs trimmed", bytes(" \t[ \tA\t ]\t \r\n\t k \t= \t a  b \t\r\n"), A, k,
            "a  b");
    // Trimming comes first and then one enclosing pair of quotes is removed: ` "  x " ` trims to
    // `"  x "`, and removing the quotes leaves `  x `.
    readRow("double quotes removed", bytes("[A]\r\nk= \"  x \" \r\n"), A, k, "  x ");
    readRow("single quotes removed", bytes("[A]\r\nk='y'\r\n"), A, k, "y");
    // A quote is only removed when the same character closes the value, so a double quote paired
    // with a single quote stays as it is.
    readRow("unmatched quotes kept", bytes("[A]\r\nk=\"x'\r\n"), A, k, "\"x'");
    // A single quote character cannot be its own pair, so it is kept.
    readRow("lone quote kept", bytes("[A]\r\nk=\"\r\n"), A, k, "\"");
    readRow("inner quotes kept", bytes("[A]\r\nk=a\"b\"\r\n"), A, k, "a\"b\"");
    // A semicolon starts no comment: the key is ";k" and the whole "v ;c" is its value.
    readRow("no comment syntax", bytes("[A]\r\n;k=v ;c\r\n"), A, ";k", "v ;c");
    // Only the first "=" splits the line into key and value.
    readRow("value holds =", bytes("[A]\r\nk=a=b\r\n"), A, k, "a=b");
    // A key before any header belongs to no section, so section A does not see it.
    readRow("key before any section", bytes("k=v\r\n[A]\r\n"), A, k, "");
    // [a] matches [A] case-insensitively, so it counts as a duplicate; only the first section with
    // that name is searched.
    readRow("duplicate section: first read", bytes("[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\n"), A, k,
            "1");
    readRow("duplicate section: later ignored", bytes("[A]\r\nk=1\r\n[B]\r\n[a]\r\nj=2\r\n"), A,
            "j", "");
    readRow("duplicate key: first wins", bytes("[A]\r\nk=1\r\nK=2\r\n"), A, k, "1");
    readRow("LF lines", bytes("[A]\nk=1\n"), A, k, "1");
    readRow("CR lines", bytes("[A]\rk=1\r"), A, k, "1");
    // LF and CRLF endings mixed in one file, with the last line unterminated.
    readRow("no final newline", bytes("[A]\r\nx=0\nk=1"), A, k, "1");
    // The header name runs from the first [ to the last ] on the line, so "[a]b] " names "a]b".
    readRow("header ends at last ]", bytes("[a]b] \r\nk=v\r\n"), "a]b", k, "v");
    // Text after the closing bracket is ignored and the header still counts.
    readRow("text after ]", bytes("[A] x\r\nk=v"), A, k, "v");
    readRow("Shift-JIS names and value", "[" + SO + HYO + "]\r\n" + HYO + "=" + SO + "\r\n",
            QStringLiteral("ソ表"), QStringLiteral("表"), QStringLiteral("ソ"));
    // ゾ's trail byte is 0x5D, the byte for "]". The header still ends at the real bracket, so the
    // bracket search works on characters rather than bytes, and the section is "A".
    readRow("0x5D trail byte after header", "[A]" + ZO + "\r\nk=v\r\n", A, k, "v");
    // Here the only 0x5D is a trail byte, so the line is no header and k=v stays in section A.
    readRow("0x5D trail byte is no header", "[A]\r\n[x" + ZO + "\r\nk=v\r\n", A, k, "v");
    // ア's trail byte is the ASCII letter A. Case folding must skip it, or it would become ヂ's
    // bytes and this lookup would succeed.
    readRow("trail byte not case-folded", "[A]\r\n" + KANA_A + "=1\r\n", A, QStringLiteral("ヂ"),
            "");
    // The mark selects UTF-16LE. 𠮷 is a surrogate pair and reads back whole once the blanks around
    // it are trimmed.
    readRow("UTF-16LE file", utf16(QStringLiteral("[A]\r\nk= 𠮷 \r\n")), A, k,
            QStringLiteral("𠮷"));
    // Only the first byte-order mark marks the file; a second is the first line's first unit,
    // so the header after it is no header.
    readRow("UTF-16LE doubled mark", utf16(QStringLiteral("\uFEFF[A]\r\nk=1\r\n")), A, k, "");
    // The second mark fills a line of its own, so the [A] on the next line is a header again.
    readRow("UTF-16LE mark on a line of its own", utf16(QStringLiteral("\uFEFF\r\n[A]\r\nk=1")), A,
            k, "1");

    // Write rows: every line the writer adds ends in CRLF, whatever endings the file already has.
    writeRow("first write creates the file", QByteArray(), "Sec", "key", "value",
             bytes("[Sec]\r\nkey=value\r\n"));
    writeRow("new section at end", bytes("[A]\r\nk=1\r\n"), "B", "j", "2",
             bytes("[A]\r\nk=1\r\n[B]\r\nj=2\r\n"));
    // The unterminated last line gets a CRLF before the new section is appended.
    writeRow("new section after missing newline", bytes("[A]\nk=1"), "B", "j", "2",
             bytes("[A]\nk=1\r\n[B]\r\nj=2\r\n"));
    // A new section goes at the very end, after any trailing blank or comment lines.
    writeRow("new section after trailing comment", bytes("[A]\r\nk=1\r\n\r\n; end\r\n"), "B", "j",
             "2", bytes("[A]\r\nk=1\r\n\r\n; end\r\n[B]\r\nj=2\r\n"));
    // A new key goes straight after the last key line of its section, ahead of the blank and
    // comment lines that follow.
    writeRow("new key after last key", bytes("[A]\r\nk=1\r\n\r\n; c\r\n[B]\r\nk=2\r\n"), A, "j",
             "3", bytes("[A]\r\nk=1\r\nj=3\r\n\r\n; c\r\n[B]\r\nk=2\r\n"));
    // In a section with no keys, the new key goes right after the header.
    writeRow("new key in section without keys", bytes("[A]\r\n; c\r\n[B]\r\n"), A, "j", "3",
             bytes("[A]\r\nj=3\r\n; c\r\n[B]\r\n"));
    writeRow("new key after unterminated last line", bytes("[A]\nk=1"), A, "j", "2",
             bytes("[A]\nk=1\r\nj=2\r\n"));
    // Only the text after "=" is rewritten, and that line now ends in CRLF. The key's spelling,
    // the blanks before it and the other LF lines stay byte for byte.
    writeRow("replace keeps place and spelling", bytes("; top\n[a]\n  KEY \t= old \n x = y\n"), A,
             "key", "new", bytes("; top\n[a]\n  KEY \t=new\r\n x = y\n"));
    writeRow("replace with empty", bytes("[A]\r\nk=1\r\nj=2\r\n"), A, k, "",
             bytes("[A]\r\nk=\r\nj=2\r\n"));
    // The quoted 'v' already reads as "v", so setting "v" changes no byte at all.
    writeRow("same value keeps bytes", bytes("[A]\nk =  'v'\n"), A, k, "v",
             bytes("[A]\nk =  'v'\n"));
    // Only the first of the duplicate sections is written to; the second keeps k=2.
    writeRow("duplicate section: first replaced", bytes("[A]\r\nk=1\r\n[A]\r\nk=2\r\n"), A, k, "3",
             bytes("[A]\r\nk=3\r\n[A]\r\nk=2\r\n"));
    writeRow("duplicate section: new key in first", bytes("[A]\r\nk=1\r\n[A]\r\nk=2\r\n"), A, "j",
             "3", bytes("[A]\r\nk=1\r\nj=3\r\n[A]\r\nk=2\r\n"));
    writeRow("duplicate key: first replaced", bytes("[A]\r\nk=1\r\nk=2\r\n"), A, k, "3",
             bytes("[A]\r\nk=3\r\nk=2\r\n"));
    // The existing CR lines keep their CR, and only the added line ends in CRLF.
    writeRow("CR file", bytes("[A]\rk=1\r"), A, "j", "2", bytes("[A]\rk=1\rj=2\r\n"));
    // The names are matched ignoring case but written as the file already spells them; the
    // replaced last line gains CRLF.
    writeRow("name case kept", bytes("[Sec]\r\nKey=1"), "sEC", "kEY", "2",
             bytes("[Sec]\r\nKey=2\r\n"));
    writeRow("Shift-JIS new section", QByteArray(), QStringLiteral("ソ表"), QStringLiteral("表"),
             QStringLiteral("ソ"), "[" + SO + HYO + "]\r\n" + HYO + "=" + SO + "\r\n");
    writeRow("Shift-JIS replace", "[" + SO + HYO + "]\r\n" + HYO + "=a\r\n", QStringLiteral("ソ表"),
             QStringLiteral("表"), QStringLiteral("ゾ"),
             "[" + SO + HYO + "]\r\n" + HYO + "=" + ZO + "\r\n");
    // Lines that are not touched are copied as raw bytes, so 纊 stays as ED 40 rather than the FA
    // 5C that re-encoding would write.
    writeRow("untouched CP932 bytes kept", "[A]\r\nx=" + NEC_KO + "\r\n", A, k, "1",
             "[A]\r\nx=" + NEC_KO + "\r\nk=1\r\n");
    // The extra mark on its own line survives the rewrite of k.
    writeRow("UTF-16LE doubled mark kept", utf16(QStringLiteral("\uFEFF\r\n[A]\r\nk=1\r\n")), A, k,
             "2", utf16(QStringLiteral("\uFEFF\r\n[A]\r\nk=2\r\n")));
    // The mark before [A] hides that header, so writing k appends a real [A] section after the
    // line, which gains CRLF.
    writeRow("UTF-16LE doubled mark before header", utf16(QStringLiteral("\uFEFF[A]\r\nk=1")), A, k,
             "2", utf16(QStringLiteral("\uFEFF[A]\r\nk=1\r\n[A]\r\nk=2\r\n")));
    // A UTF-16LE file stays UTF-16LE; the new line sits after k=1 and ends in CRLF, while the
    // other lines keep LF.
    writeRow("UTF-16LE stays UTF-16LE", utf16(QStringLiteral("[A]\nk=1\n; 😀\n")), A, "j",
             QStringLiteral("ソ"), utf16(QStringLiteral("[A]\nk=1\nj=ソ\r\n; 😀\n")));
    // The emoji has no CP932 form, so the whole file is re-encoded to UTF-16LE with the mark
    // first, and its old line endings are kept.
    writeRow("emoji turns file UTF-16LE", bytes("[A]\r\nk=1\r\n;c\n"), A, k, QStringLiteral("😀"),
             utf16(QStringLiteral("[A]\r\nk=😀\r\n;c\n")));
    writeRow("rare kanji turns file UTF-16LE", QByteArray(), A, k, QStringLiteral("𠮷"),
             utf16(QStringLiteral("[A]\r\nk=𠮷\r\n")));
    // The expected bytes treat ¥ as a character CP932 cannot hold here, so the file becomes
    // UTF-16LE.
    writeRow("yen sign turns file UTF-16LE", QByteArray(), A, k, QStringLiteral("¥1"),
             utf16(QStringLiteral("[A]\r\nk=¥1\r\n")));
    // A value that reading would change, by trimming blanks or tabs or by stripping enclosing
    // quotes, is wrapped in double quotes so that reading removes exactly those.
    writeRow("leading blank quoted", QByteArray(), A, k, " x", bytes("[A]\r\nk=\" x\"\r\n"));
    writeRow("trailing tab quoted", QByteArray(), A, k, "x\t", bytes("[A]\r\nk=\"x\t\"\r\n"));
    writeRow("enclosing single quotes quoted", QByteArray(), A, k, "'x'",
             bytes("[A]\r\nk=\"'x'\"\r\n"));
    // `""` becomes `""""`, and reading strips the outer pair to get `""` back.
    writeRow("enclosing double quotes quoted", QByteArray(), A, k, "\"\"",
             bytes("[A]\r\nk=\"\"\"\"\r\n"));
    // One quote character is no pair, so it is written bare.
    writeRow("lone quote plain", QByteArray(), A, k, "\"", bytes("[A]\r\nk=\"\r\n"));
    // Inner blanks, "=", brackets and ";" need no quoting, since reading only acts on the ends of
    // a value.
    writeRow("inner blanks and marks plain", QByteArray(), A, k, "a b=c[d];",
             bytes("[A]\r\nk=a b=c[d];\r\n"));

    // 300 rounds of 表 (two bytes) plus x (one byte) give 600 characters and 900 bytes, which
    // checks that a long value is written without being cut.
    QString longValue;
    QByteArray longBytes;
    for (int i = 0; i < 300; ++i) {
        longValue += QStringLiteral("表x");
        longBytes += HYO + "x";
    }
    writeRow("long value whole", QByteArray(), A, k, longValue, "[A]\r\nk=" + longBytes + "\r\n");
}

void TstProfileFile::readAndWrite() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, write);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // Each row parses its bytes, so rows share no state.
    ProfileDocument doc = ProfileDocument::fromBytes(file);
    if (!write) {
        QCOMPARE(doc.value(section, key), value);
        return;
    }
    doc.setValue(section, key, value);
    // Write rows compare the whole byte image, not just the one line that was set.
    QCOMPARE(doc.toBytes(), after);
    // What the file holds is the encoding it was written in: a text CP932 can't hold turns the
    // whole file UTF-16LE, with its byte-order mark first.
    QCOMPARE(doc.toBytes().startsWith(BOM), after.startsWith(BOM));
    // Parsing the expected bytes must give back the value that was set, so every write row is a
    // round trip as well.
    QCOMPARE(ProfileDocument::fromBytes(after).value(section, key), value);
}

// Random mixes of awkward pieces must read back exactly after setValue, whether the file was empty
// or already held both sections.
void TstProfileFile::anySingleLineTextRoundTrips() {
    // The first pieces fit CP932; the rest force a UTF-16LE file.
    const QStringList pieces = {
        " ", "\t", "\"", "'",  "=",  "[", "]",      ";", "#",  "\\", "a",
        "Z", "0",  "ソ", "表", "ゾ", "ｱ", "日本語", "😀", "𠮷", "¥",
    };
    // The last three pieces (😀, 𠮷, ¥) are the ones that force UTF-16LE; the count excludes them.
    const qsizetype cp932Pieces = pieces.size() - 3;
    const QByteArray existing("[A]\r\nk = old\r\n; c\r\n[B]\r\nk=b");

    // A fixed seed makes every run produce the same 400 texts.
    QRandomGenerator rng(20240611);
    for (int i = 0; i < 400; ++i) {
        // Three rounds in four draw only CP932 pieces; the fourth can also draw the last three.
        const qsizetype pool = i % 4 < 3 ? cp932Pieces : pieces.size();
        QString text;
        // Zero to nine pieces, so the empty text is tested too.
        for (int n = rng.bounded(10); n > 0; --n)
            text += pieces[rng.bounded(pool)];

        // Odd rounds edit the existing file and even rounds start from nothing.
        ProfileDocument doc = ProfileDocument::fromBytes(i % 2 ? existing : QByteArray());
        doc.setValue("A", "k", text);
        const ProfileDocument back = ProfileDocument::fromBytes(doc.toBytes());
        QCOMPARE(back.value("A", "k"), text);
        // Setting A's k must not disturb B's k: "b" on odd rounds, and empty on even rounds, where
        // B does not exist.
        QCOMPARE(back.value("B", "k"), QString(i % 2 ? "b" : ""));
    }
}

void TstProfileFile::lineBreakInValueMakesNoLine() {
    // A file name may hold a line break; written raw it would end the value and add keys.
    ProfileDocument doc = ProfileDocument::fromBytes("[A]\r\nk=old\r\n[B]\r\nx=1\r\n");
    // Every CR and LF becomes a blank: "/tmp/a\n[B]\r\nx=2\r" turns into "/tmp/a [B]  x=2 ", with
    // CRLF giving two blanks. The trailing blank makes the writer quote it.
    doc.setValue("A", "k", "/tmp/a\n[B]\r\nx=2\r");
    // The lone "\n" becomes a single blank, which gets quoted so trimming cannot remove it.
    doc.setValue("B", "y", "\n");
    QCOMPARE(doc.toBytes(), "[A]\r\nk=\"/tmp/a [B]  x=2 \"\r\n[B]\r\nx=1\r\ny=\" \"\r\n");
    const ProfileDocument back = ProfileDocument::fromBytes(doc.toBytes());
    QCOMPARE(back.value("A", "k"), QString("/tmp/a [B]  x=2 "));
    // The injected "x=2" created no key, so B's x is still 1.
    QCOMPARE(back.value("B", "x"), QString("1"));
    QCOMPARE(back.value("B", "y"), QString(" "));
}

void TstProfileFile::utf16SameAsPlainConversion() {
    // Qt's converter against the plain one it replaced: a code unit is two bytes, low first,
    // whatever it is (lone surrogates, U+FEFF), and a last odd byte is dropped. Only the file's
    // first two bytes are its byte-order mark; a U+FEFF right after them is text, so the random
    // units are put at the very start of the text too.
    const auto plainDecode = [](const QByteArray &b) {
        QString text;
        // Pairs bytes low first and stops before a final odd byte, so that byte is dropped.
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            text += QChar(char16_t(uchar(b[i]) | uchar(b[i + 1]) << 8));
        return text;
    };
    // Supplies the round count and the generator; the round index goes into each failure message.
    const SeededRuns run = seededRuns(2000);
    QRandomGenerator rng = run.generator();
    // Any unit but the line ends, blanks, quotes and brackets, which reading treats on their
    // own; U+FEFF often, and often first.
    const auto randomUnits = [&rng](int most) {
        QString text;
        for (int n = rng.bounded(most); n > 0; --n) {
            // Kind 0 gives U+FEFF, kind 1 any unit from D800 to DFFF (a lone or mispaired
            // surrogate), and kinds 2 and 3 any unit from 0x21 to FFFF. Starting at 0x21 keeps out
            // blanks, tabs, CR and LF.
            const int kind = rng.bounded(4);
            char16_t u = kind == 0   ? char16_t(0xFEFF)
                         : kind == 1 ? char16_t(0xD800 + rng.bounded(0x800))
                                     : char16_t(rng.bounded(0x21, 0x10000));
            // Quotes, brackets and "=" would change how the line parses, so they become "x".
            if (u == u'"' || u == u'\'' || u == u'[' || u == u']' || u == u'=')
                u = u'x';
            text += QChar(u);
        }
        return text;
    };
    for (int i = 0; i < run.runs; ++i) {
        const QString text = randomUnits(12);
        const QString value = randomUnits(6);
        const QString round = QStringLiteral("round %1").arg(i);
        // Each round runs one of three layouts, chosen by the remainder of i divided by 3.
        switch (i % 3) {
        case 0: {
            // The random units as the value.
            QByteArray file = utf16(QStringLiteral("[A]\r\nk=") + text);
            // On even rounds a stray byte leaves the file an odd length, and that byte must be
            // dropped just as plainDecode drops it.
            if (i % 2 == 0)
                file.append(char(rng.bounded(256)));
            const ProfileDocument doc = ProfileDocument::fromBytes(file);
            // mid(7) skips the seven units of "[A]\r\nk=", which leaves the raw value units.
            QVERIFY2(doc.value("A", "k") == plainDecode(file.mid(BOM.size())).mid(7),
                     qPrintable(round));
            // Writing into a UTF-16LE file must emit the units unchanged, lone surrogates and
            // U+FEFF included.
            ProfileDocument written = ProfileDocument::fromBytes(utf16(QStringLiteral("[A]\r\n")));
            written.setValue("A", "k", text);
            QVERIFY2(written.toBytes() ==
                         utf16(QStringLiteral("[A]\r\nk=") + text + QStringLiteral("\r\n")),
                     qPrintable(round));
            break;
        }
        case 1: {
            // The random units as the first line, before the section: it stays byte for byte
            // when a key is written.
            const QString before = text + QStringLiteral("\r\n[A]\r\nk=1\r\n");
            ProfileDocument doc = ProfileDocument::fromBytes(utf16(before));
            QVERIFY2(doc.value("A", "k") == QStringLiteral("1"), qPrintable(round));
            doc.setValue("A", "k", value);
            const QString after =
                text + QStringLiteral("\r\n[A]\r\nk=") + value + QStringLiteral("\r\n");
            // The random first line comes out byte for byte ahead of the rewritten key.
            QVERIFY2(doc.toBytes() == utf16(after), qPrintable(round));
            break;
        }
        case 2: {
            // The random units straight before the header: the header counts only when the
            // text starts with it.
            const QByteArray file = utf16(text + QStringLiteral("[A]\r\nk=") + value);
            ProfileDocument doc = ProfileDocument::fromBytes(file);
            // The text never holds "[", so a header is seen only when the text is empty and the
            // file starts straight with [A].
            const bool header = plainDecode(file.mid(BOM.size())).startsWith(u'[');
            QVERIFY2(doc.value("A", "k") == (header ? value : QString()),
                     qPrintable(round + QStringLiteral(", header %1").arg(header)));
            doc.setValue("A", "k", QStringLiteral("v"));
            // Without a header the k line lies before any section, so a new [A] section is
            // appended: CRLF ends the unterminated line, and the utf16 mark is cut so that only
            // one mark remains.
            const QByteArray expected =
                header ? utf16(QStringLiteral("[A]\r\nk=v\r\n"))
                       : file + utf16(QStringLiteral("\r\n[A]\r\nk=v\r\n")).mid(BOM.size());
            QVERIFY2(doc.toBytes() == expected, qPrintable(round));
            break;
        }
        }
    }
}

void TstProfileFile::fileFunctions() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("horlane.ini");

    ProfileDocument doc = ProfileDocument::fromBytes("[X]\r\nx=1\r\n");
    // Loading a missing file succeeds and replaces the document with an empty one; the earlier [X]
    // content is gone.
    QVERIFY(loadProfile(path, &doc));
    QCOMPARE(doc.toBytes(), QByteArray());
    // Loading a folder fails.
    QVERIFY(!loadProfile(dir.path(), &doc));
    QCOMPARE(doc.value("Sec", "key"), QString());

    // One value written and read back the way the settings are: load, change, save whole.
    doc.setValue("Sec", "key", "value");
    // A null error pointer is accepted.
    QVERIFY(saveProfileAtomically(path, doc, nullptr));
    QCOMPARE(contents(path), QByteArray("[Sec]\r\nkey=value\r\n"));
    QVERIFY(loadProfile(path, &doc));
    doc.setValue("Sec", "key", " two ");
    QVERIFY(saveProfileAtomically(path, doc, nullptr));
    ProfileDocument back;
    QVERIFY(loadProfile(path, &back));
    QCOMPARE(back.value("sec", "KEY"), QString(" two "));
    // Only the target remains, so no temporary file is left behind.
    QCOMPARE(fileNames(dir.path()), QStringList{"horlane.ini"});
    // Saving onto a folder's path fails.
    QVERIFY(!saveProfileAtomically(dir.path(), doc, nullptr));
}

// The ways a save is made to fail in failedSaveKeepsOldFile.
enum class SaveFault { TargetIsFolder, ParentIsFile, WriteFails };

void TstProfileFile::failedSaveKeepsOldFile_data() {
    QTest::addColumn<SaveFault>("fault");
    QTest::newRow("target is a folder") << SaveFault::TargetIsFolder;
    QTest::newRow("parent is a file") << SaveFault::ParentIsFile;
    QTest::newRow("write fails midway") << SaveFault::WriteFails;
}

// Whatever the fault, the save reports a one-line error, the old bytes stay and the folder listing
// does not change.
void TstProfileFile::failedSaveKeepsOldFile() {
    QFETCH(SaveFault, fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("[A]\r\nk=old\r\n");
    QString path = dir.filePath("horlane.ini");
    // The file whose bytes must survive. It equals path except when path is a folder.
    QString oldFile = path;
    switch (fault) {
    case SaveFault::TargetIsFolder:
        QVERIFY(QDir(dir.path()).mkdir("horlane.ini"));
        // The old content goes inside the folder that now sits on the target's name.
        oldFile = path + "/inside.ini";
        break;
    case SaveFault::ParentIsFile:
        // The target's parent is a plain file, so nothing can be created under it.
        path = oldFile + "/horlane.ini";
        break;
    case SaveFault::WriteFails:
        break;
    }
    QVERIFY(writeFile(oldFile, old));
    const QStringList namesBefore = fileNames(dir.path());

    // Large enough to pass any write buffer, so the file size limit is really hit.
    ProfileDocument doc = ProfileDocument::fromBytes(old);
    doc.setValue("A", "k", QString(256 * 1024, u'n'));

    // The limit is saved for every fault and restored right after the save, before any check can
    // end the slot early.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    if (fault == SaveFault::WriteFails) {
        // Root ignores permissions but not the file size limit.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // 4096 bytes is far below the 256K-character document, so the write fails partway.
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    }
    QString error;
    const bool saved_ok = saveProfileAtomically(path, doc, &error);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &saved) == 0);

    QVERIFY(!saved_ok);
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(u'\n'));
    QCOMPARE(contents(oldFile), old);
    // The failed save removed its temporary file.
    QCOMPARE(fileNames(dir.path()), namesBefore);
}

// A save killed between writing its temporary file and renaming it leaves
// "<name>.saving-XXXXXX" beside the file. The next save removes those, and only those:
// copies people name themselves stay.
void TstProfileFile::leftoversOfAnInterruptedSaveGo() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Horlane.ini");
    const QByteArray old("[A]\r\nk=old\r\n");
    QVERIFY(writeFile(path, old));
    // Leftovers are exactly "Horlane.ini.saving-" plus six letters or digits.
    const QStringList leftovers = {"Horlane.ini.saving-VLFwXo", "Horlane.ini.saving-qkennq",
                                   "Horlane.ini.saving-a1CD9f"};
    // Each kept name misses the pattern in one way: another suffix, five or seven characters, a
    // "-", another base name, different case, or an empty suffix.
    const QStringList kept = {"Horlane.ini.backup",        "Horlane.ini.VLFwXo",
                              "Horlane.ini.saving-VLFwX",  "Horlane.ini.saving-VLFwXoo",
                              "Horlane.ini.saving-VLF-Xo", "Other.ini.saving-VLFwXo",
                              "horlane.ini.saving-VLFwXo", "Horlane.ini.saving-"};
    for (const QString &name : leftovers + kept)
        QVERIFY(writeFile(dir.filePath(name), "[A]\r\nk=half"));
    // Not plain files of ours: a folder, and a link whose target must survive.
    QVERIFY(QDir(dir.path()).mkdir("Horlane.ini.saving-FoLder"));
    QVERIFY(writeFile(dir.filePath("target"), "mine"));
    QVERIFY(QFile::link(dir.filePath("target"), dir.filePath("Horlane.ini.saving-LiNked")));

    ProfileDocument doc = ProfileDocument::fromBytes(old);
    doc.setValue("A", "k", "new");
    QString error;
    QVERIFY2(saveProfileAtomically(path, doc, &error), qPrintable(error));

    QCOMPARE(contents(path), QByteArray("[A]\r\nk=new\r\n"));
    // The expected names are the kept ones plus the target, the folder, the link and the link's
    // target.
    QStringList expected = kept + QStringList{"Horlane.ini", "Horlane.ini.saving-FoLder",
                                              "Horlane.ini.saving-LiNked", "target"};
    expected.sort();
    QStringList names = fileNames(dir.path());
    names.sort();
    QCOMPARE(names, expected);
    // Removing leftovers must not follow the link into its target.
    QCOMPARE(contents(dir.filePath("target")), QByteArray("mine"));
}

// Settings kept in a dotfiles folder: Horlane.ini is a link to the file there. The save
// replaces the file the link leads to, atomically, and the link stays as it was.
void TstProfileFile::linkStaysALink_data() {
    QTest::addColumn<QStringList>("links"); // link name -> text, in the order they lead
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative, same folder") << QStringList{"Horlane.ini", "real.ini"} << true;
    QTest::newRow("into another folder")
        << QStringList{"Horlane.ini", "../dotfiles/horlane/Horlane.ini"} << true;
    // middle.ini appears twice: first as the text of Horlane.ini's link, then as the name of the
    // second link.
    QTest::newRow("a chain of two links")
        << QStringList{"Horlane.ini", "middle.ini", "middle.ini", "../dotfiles/horlane/Horlane.ini"}
        << true;
    QTest::newRow("the target is not there yet")
        << QStringList{"Horlane.ini", "../dotfiles/horlane/Horlane.ini"} << false;
}

// The save goes through app/Horlane.ini and must write the final target while leaving every link's
// text as it was.
void TstProfileFile::linkStaysALink() {
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString app = root.filePath("app");
    const QString dotfiles = root.filePath("dotfiles/horlane");
    QVERIFY(QDir().mkpath(app));
    QVERIFY(QDir().mkpath(dotfiles));
    // Entries come in pairs, so the loop steps by two: link name, then link text.
    for (qsizetype i = 0; i < links.size(); i += 2)
        QVERIFY(::symlink(links[i + 1].toLocal8Bit(), (app + "/" + links[i]).toLocal8Bit()) == 0);
    // The last link text is resolved against app, so "../dotfiles/horlane/Horlane.ini" leads to
    // root/dotfiles/horlane/Horlane.ini and "real.ini" to app/real.ini.
    const QString target = QFileInfo(app + "/" + links.last()).absoluteFilePath();
    const QByteArray old("; mine\r\n[A]\r\nk=old\r\n");
    if (targetExists) {
        QVERIFY(writeFile(target, old));
        // Mode 0600 is set so the replacement can be checked to keep it.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }
    // What an interrupted save left beside the target goes, as it does beside a plain file.
    const QString targetDir = QFileInfo(target).absolutePath();
    const QString leftover = target + ".saving-aB3dE9";
    QVERIFY(writeFile(leftover, "[A]\r\nk=half"));
    const QStringList targetDirBefore = fileNames(targetDir);
    const QStringList appBefore = fileNames(app);

    ProfileDocument doc = ProfileDocument::fromBytes(targetExists ? old : QByteArray());
    doc.setValue("A", "k", "new");
    QString error;
    QVERIFY2(saveProfileAtomically(app + "/Horlane.ini", doc, &error), qPrintable(error));

    for (qsizetype i = 0; i < links.size(); i += 2) {
        const QFileInfo link(app + "/" + links[i]);
        QVERIFY2(link.isSymLink(), qPrintable(links[i]));
        // symLinkTarget gives an absolute path, so it is compared with the resolved link text.
        QCOMPARE(QFile::symLinkTarget(link.filePath()),
                 QFileInfo(app + "/" + links[i + 1]).absoluteFilePath());
    }
    QCOMPARE(contents(target), doc.toBytes());
    QCOMPARE(contents(app + "/Horlane.ini"), doc.toBytes());
    struct stat st {};
    // lstat, not stat, so the target itself must be a regular file and not a link.
    QVERIFY(::lstat(target.toLocal8Bit(), &st) == 0);
    QVERIFY(S_ISREG(st.st_mode));
    if (targetExists)
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QStringList expected = targetDirBefore;
    expected.removeAll(QFileInfo(leftover).fileName());
    // A target that did not exist is a new name in its own folder. When that folder is app, the
    // name is already in the listing as a link.
    if (!targetExists && targetDir != app)
        expected << QFileInfo(target).fileName();
    expected.sort();
    QStringList names = fileNames(targetDir);
    names.sort();
    QCOMPARE(names, expected);
    // When the target lies elsewhere, nothing in app may be added or removed.
    if (targetDir != app)
        QCOMPARE(fileNames(app), appBefore);
}

namespace {

enum class Refusal { None, BindMount, ReadOnlyFolder, RenameExdev, RenameEperm, ChmodEperm };

// The plain, at and at2 forms of each call are all listed, so every route the save could take is
// refused.
const std::initializer_list<long> kRenames{SYS_rename, SYS_renameat, SYS_renameat2};
const std::initializer_list<long> kChmods{SYS_chmod, SYS_fchmod, SYS_fchmodat};

} // namespace

// Where the file can't be replaced (a file mounted on its own in a container, a file system
// that refuses rename), the save writes it in place rather than be lost at every exit, and
// says so. A file system that refuses modes (vfat) still gets the file, by the usual replace.
void TstProfileFile::refusedReplaceWritesInPlace_data() {
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("a file mounted on its own (EBUSY)") << Refusal::BindMount << true;
    QTest::newRow("mounted into a read-only folder") << Refusal::ReadOnlyFolder << true;
    QTest::newRow("rename across devices refused (EXDEV)") << Refusal::RenameExdev << true;
    QTest::newRow("rename not permitted (EPERM)") << Refusal::RenameEperm << true;
    QTest::newRow("modes refused, as on vfat") << Refusal::ChmodEperm << false;
}

void TstProfileFile::refusedReplaceWritesInPlace() {
    QFETCH(Refusal, refusal);
    QFETCH(bool, inPlace);
    // Only the mount rows need mount changes in the child.
    const bool mounts = refusal == Refusal::BindMount || refusal == Refusal::ReadOnlyFolder;
    if (mounts)
        RUN_IN_CHILD(ChildRun::kPrivateMounts);
    else
        RUN_IN_CHILD(QStringList());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("app");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Horlane.ini";
    const QString elsewhere = dir.filePath("Horlane.ini.real");
    // The old value is longer than "new", so a write in place must also shorten the file; the
    // contents check proves it.
    const QByteArray old("; kept\r\n[A]\r\nk=a rather longer old value\r\n");
    QVERIFY(writeFile(mounts ? elsewhere : path, old));
    if (mounts) {
        // A bind mount of a file needs an existing file to mount over.
        QVERIFY(writeFile(path, ""));
        QVERIFY2(::mount(elsewhere.toLocal8Bit(), path.toLocal8Bit(), nullptr, MS_BIND, nullptr) ==
                     0,
                 std::strerror(errno));
    }
    if (refusal == Refusal::ReadOnlyFolder) {
        // The folder read-only, the file mounted in it still writable.
        QVERIFY(::mount(folder.toLocal8Bit(), folder.toLocal8Bit(), nullptr, MS_BIND, nullptr) ==
                0);
        QVERIFY(::mount(elsewhere.toLocal8Bit(), path.toLocal8Bit(), nullptr, MS_BIND, nullptr) ==
                0);
        QVERIFY2(::mount(nullptr, folder.toLocal8Bit(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                         nullptr) == 0,
                 std::strerror(errno));
        // Confirms the folder now refuses new files.
        QVERIFY(!writeFile(folder + "/other", "x"));
    }
    struct stat before {};
    QVERIFY(::stat(path.toLocal8Bit(), &before) == 0);
    const QStringList namesBefore = fileNames(folder);

    // The refusals start after setup, so writeFile and stat above are not affected.
    if (refusal == Refusal::RenameExdev)
        QVERIFY(ChildRun::refuseSystemCalls(kRenames, EXDEV));
    if (refusal == Refusal::RenameEperm)
        QVERIFY(ChildRun::refuseSystemCalls(kRenames, EPERM));
    if (refusal == Refusal::ChmodEperm)
        QVERIFY(ChildRun::refuseSystemCalls(kChmods, EPERM));

    ProfileDocument doc = ProfileDocument::fromBytes(old);
    doc.setValue("A", "k", "new");
    QString error;
    QString note;
    // note is the fourth argument, where the save reports that it wrote in place.
    QVERIFY2(saveProfileAtomically(path, doc, &error, &note), qPrintable(error));
    QCOMPARE(contents(path), doc.toBytes());
    if (mounts)
        QCOMPARE(contents(elsewhere), doc.toBytes());
    struct stat after {};
    QVERIFY(::stat(path.toLocal8Bit(), &after) == 0);
    // The same inode means the file was written in place. The refused-chmod row expects a new
    // inode, because it still replaces the file.
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QCOMPARE(note.contains("written in place"), inPlace);
    QVERIFY(!note.contains(u'\n'));
    // Neither path leaves a temporary file in the folder.
    QCOMPARE(fileNames(folder), namesBefore);
}

// A file frozen by its owner (no write permission) is not saved over: the save says so and
// the file stays, bytes, mode and all, to be read at the next start. Root may write any
// file, so what counts is the file's own write permission for its owner.
void TstProfileFile::readOnlyFileIsLeftAlone_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("viaLink");
    QTest::newRow("0444") << 0444 << false;
    QTest::newRow("0400") << 0400 << false;
    // Others may write but the owner may not, and the owner's bit alone decides.
    QTest::newRow("0464: others may, the owner may not") << 0464 << false;
    QTest::newRow("0444 behind a link") << 0444 << true;
}

void TstProfileFile::readOnlyFileIsLeftAlone() {
    QFETCH(int, mode);
    QFETCH(bool, viaLink);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Horlane.ini");
    const QString file = viaLink ? dir.filePath("frozen.ini") : path;
    const QByteArray old("[A]\r\nk=frozen\r\n");
    QVERIFY(writeFile(file, old));
    // The link text is relative, so it resolves to frozen.ini in the same folder.
    if (viaLink)
        QVERIFY(QFile::link("frozen.ini", path));
    QVERIFY(::chmod(file.toLocal8Bit(), mode_t(mode)) == 0);
    struct stat before {};
    QVERIFY(::stat(file.toLocal8Bit(), &before) == 0);
    const QStringList namesBefore = fileNames(dir.path());

    ProfileDocument doc = ProfileDocument::fromBytes(old);
    doc.setValue("A", "k", "changed");
    QString error;
    QVERIFY(!saveProfileAtomically(path, doc, &error));
    QVERIFY2(error.contains("read-only"), qPrintable(error));
    QVERIFY(!error.contains(u'\n'));

    struct stat after {};
    QVERIFY(::stat(file.toLocal8Bit(), &after) == 0);
    // An unchanged inode and mode show the file was neither replaced nor re-moded.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(contents(file), old);
    QCOMPARE(fileNames(dir.path()), namesBefore);
    // The next start reads it as ever.
    QVERIFY(loadProfile(path, &doc));
    QCOMPARE(doc.value("A", "k"), QString("frozen"));
}

// A new file gets 0666 less the umask the program started under, and no save sets the umask
// to find it out: the umask is the whole process's, and other threads (the sound thread,
// Qt's own) may create files in that moment.
void TstProfileFile::newFileTakesTheUmask_data() {
    // A string, because it is passed to the shell's umask command.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("mode");
    // 0666 with the 027 bits cleared gives 0640.
    QTest::newRow("027") << "027" << 0640;
    QTest::newRow("077") << "077" << 0600;
    QTest::newRow("002") << "002" << 0664;
}

void TstProfileFile::newFileTakesTheUmask() {
    QFETCH(QString, mask);
    QFETCH(int, mode);
    // Runs the rest in a child started through sh, which sets the umask and then execs the same
    // program with the same arguments ($0 and "$@").
    RUN_IN_CHILD({"sh", "-c", "umask " + mask + " && exec \"$0\" \"$@\""});

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Horlane.ini");
    ProfileDocument doc;
    doc.setValue("A", "k", "new");
    // Reset after the child and folder setup, so only calls made during the save are counted.
    umaskCalls = 0;
    QString error;
    QVERIFY2(saveProfileAtomically(path, doc, &error), qPrintable(error));
    struct stat st {};
    QVERIFY(::stat(path.toLocal8Bit(), &st) == 0);
    // Only permission bits are compared, so the file-type bits are masked off.
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(contents(path), doc.toBytes());
    QCOMPARE(umaskCalls.load(), 0);
}

// A main function without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TstProfileFile)
#include "tst_profilefile.moc"
