/*
 * Checks the reader that pulls the version resource out of a PE file and the two functions that
 * look up translations and strings in the resulting block. Prepared executables come from the
 * folder in SMK_PE_FIXTURES; the fixture loads the Japanese block once, and tests that damage data
 * patch a copy. The first tests compare good files with known values, the later ones feed in
 * patched, truncated and corrupt input. Bad files must give an empty block, and cut blocks must
 * give no translations and no string.
 */
#include "platform/PeVersionReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using platform::peVersionString;
using platform::peVersionTranslations;
using platform::readPeVersionResource;
using platform::VersionTranslation;

namespace platform {

// Needed to compare the QList of translations with ==. It sits in namespace platform so that
// argument-dependent lookup finds it from Qt and gtest templates.
bool operator==(const VersionTranslation& a, const VersionTranslation& b) {
    return a.language == b.language && a.codePage == b.codePage;
}

// Prints both numbers as four hex digits, the form used in string table names: {0x0411, 932}
// appears as 0411/03A4.
void PrintTo(const VersionTranslation& t, std::ostream* os) {
    *os << QString::asprintf("%04X/%04X", t.language, t.codePage).toStdString();
}

} // namespace platform

namespace {

// The table name is the language 0411 followed by the code page 932 in hex, 03A4. The closing
// backslash lets tests append a key directly.
const QString kJapaneseTable = QStringLiteral("\\StringFileInfo\\041103A4\\");

QString fixture(const QString& name) {
    return QDir(qEnvironmentVariable("SMK_PE_FIXTURES")).filePath(name);
}

// An unreadable file looks the same as an empty one, so the block comparison and the truncation
// test check for emptiness before relying on the bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile file(path);
    // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a path. Truncate matters when a test writes the same name repeatedly.
    // The file is flushed and closed on return, before the reader opens it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Keeps a present but empty string, shown as "", apart from an absent one, shown as nullopt
// without quotes.
std::string show(const std::optional<QString>& value) {
    return value ? '"' + value->toStdString() + '"' : std::string("nullopt");
}

class PeVersionReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("SMK_PE_FIXTURES"));
        ASSERT_TRUE(temp.isValid());
        // Loaded through the reader under test, so if that breaks, the tests of this fixture stop
        // here instead of failing on lookups in an empty block.
        japanese = readPeVersionResource(fixture(QStringLiteral("japanese.exe")));
        ASSERT_FALSE(japanese.isEmpty());
    }

    QTemporaryDir temp;
    QByteArray japanese;
};

TEST_F(PeVersionReaderTest, JapaneseStringTableRoundTripsIn32And64BitFiles) {
    const struct {
        const char* key;
        const char* value;
    } entries[] = {
        {"Comments", "𠮷野の試験用ビルド"},
        {"CompanyName", "株式会社ソラメク"},
        {"FileDescription", "ソラメク ランチャー"},
        {"FileVersion", "2.0.1.1"},
        {"InternalName", "SORAMEK"},
        {"LegalCopyright", "© 2024 株式会社ソラメク"},
        {"LegalTrademarks", "ソラメク™"},
        {"OriginalFilename", "soramek.exe"},
        {"PrivateBuild", "社内版"},
        {"ProductName", "ソラメク"},
        {"ProductVersion", "2.0.1.1"},
        {"SpecialBuild", ""},
    };
    for (const char* file : {"japanese.exe", "japanese-pe32.exe"}) {
        SCOPED_TRACE(file);
        const QByteArray block = readPeVersionResource(fixture(QLatin1String(file)));
        ASSERT_FALSE(block.isEmpty());
        for (const auto& entry : entries) {
            // SpecialBuild is expected to be present and empty, not absent. Comments begins with a
            // character that takes two UTF-16 units, so a conversion that drops surrogates would
            // show.
            const auto value = peVersionString(block, kJapaneseTable + QLatin1String(entry.key));
            EXPECT_EQ(show(value), show(QString::fromUtf8(entry.value))) << entry.key;
        }
    }
}

TEST_F(PeVersionReaderTest, BlockMatchesIndependentExtraction) {
    for (const char* name :
         {"japanese", "japanese-pe32", "version10", "no-translation", "english"}) {
        SCOPED_TRACE(name);
        // The expected bytes lie next to the executable under the same stem, as in
        // japanese.version.bin for japanese.exe. The whole block must match, including its length.
        const QByteArray expected =
            fileBytes(fixture(QStringLiteral("%1.version.bin").arg(QLatin1String(name))));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(readPeVersionResource(fixture(QStringLiteral("%1.exe").arg(QLatin1String(name)))),
                  expected);
    }
}

TEST_F(PeVersionReaderTest, TranslationsAndFileVersionPerFile) {
    // The table name is a column of its own because no-translation.exe lists no translation yet
    // still has a readable string table. For english.exe the order of the two translations counts
    // as well.
    const struct {
        const char* file;
        QList<VersionTranslation> translations;
        const char* table;
        const char* fileVersion;
    } cases[] = {
        {"japanese.exe", {{0x0411, 932}}, "041103A4", "2.0.1.1"},
        // Named resource, listed after a string table.
        {"version10.exe", {{0x0411, 932}}, "041103A4", "10.0.1.1"},
        {"no-translation.exe", {}, "041103A4", "3.1.0.0"},
        {"english.exe", {{0x0409, 0x04B0}, {0x0411, 932}}, "040904B0", "1.2.3.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray block = readPeVersionResource(fixture(QLatin1String(c.file)));
        ASSERT_FALSE(block.isEmpty());
        EXPECT_EQ(peVersionTranslations(block), c.translations);
        const auto path =
            QStringLiteral("\\StringFileInfo\\%1\\FileVersion").arg(QLatin1String(c.table));
        EXPECT_EQ(show(peVersionString(block, path)), show(QString::fromLatin1(c.fileVersion)));
    }
}

TEST_F(PeVersionReaderTest, SubBlockLookupFollowsVerQueryValue) {
    // The first three rows must succeed: case is ignored, the leading backslash is optional, and
    // doubled or trailing backslashes do not matter. The rest must give nullopt: a key has to
    // match in full, neither shorter nor longer, a string has no children, and a name is not
    // searched for in other tables or branches.
    const struct {
        const char* subBlock;
        std::optional<QString> expected;
    } cases[] = {
        {"\\stringfileinfo\\041103a4\\PRODUCTNAME", QStringLiteral("ソラメク")},
        {"StringFileInfo\\041103A4\\ProductName", QStringLiteral("ソラメク")},
        {"\\\\StringFileInfo\\\\041103A4\\ProductName\\", QStringLiteral("ソラメク")},
        {"\\StringFileInfo\\041103A4\\ProductNam", std::nullopt},
        {"\\StringFileInfo\\041103A4\\ProductNameX", std::nullopt},
        {"\\StringFileInfo\\041103A4\\ProductName\\Deeper", std::nullopt},
        {"\\StringFileInfo\\040904B0\\ProductName", std::nullopt},
        {"\\StringFileInfo\\041103A4\\Missing", std::nullopt},
        {"\\VarFileInfo\\ProductName", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(peVersionString(japanese, QString::fromLatin1(c.subBlock))),
                  show(c.expected))
            << c.subBlock;
}

TEST_F(PeVersionReaderTest, ValueTextEndsAtFirstNulWhateverTheDeclaredLength) {
    // The literal has 11 characters and a NUL, 24 bytes in UTF-16; taking off 2 leaves the bare
    // key. fromRawData does not copy, which is fine for a literal that lives as long as the
    // program.
    const QByteArray key = QByteArray::fromRawData(reinterpret_cast<const char*>(u"ProductName"),
                                                   sizeof(u"ProductName") - 2);
    // A node starts with three 16-bit fields, total length, value length and type, so it begins 6
    // bytes before its key. If the key is not found, indexOf gives -1, node becomes -7 and the
    // assertion below stops the test.
    const qsizetype node = japanese.indexOf(key) - 6;
    ASSERT_GT(node, 0);
    // The 6 bytes of fields and 24 of key with NUL make 30, and 2 bytes of padding bring the value
    // to node + 32.
    const qsizetype value =
        node + 6 + static_cast<qsizetype>(sizeof(u"ProductName")) + 2; // key, NUL, padding to 4
    // value + 4 is the third UTF-16 unit, so a NUL there cuts the text to its first two
    // characters. The true length is 5 units with the NUL; 10 is the same length counted in bytes,
    // and 2 is too few. Neither may change the text. A length of 0 still gives a value, an empty
    // one, so show() prints "" and not nullopt.
    const struct {
        const char* what;
        qsizetype offset;
        quint16 patch;
        QString expected;
    } cases[] = {
        {"NUL inside the text", value + 4, 0, QStringLiteral("ソラ")},
        {"length in bytes", node + 2, 10, QStringLiteral("ソラメク")},
        {"length too short", node + 2, 2, QStringLiteral("ソラメク")},
        {"binary type", node + 4, 0, QStringLiteral("ソラメク")},
        {"no value at all", node + 2, 0, QString()},
    };
    for (const auto& c : cases) {
        QByteArray block = japanese;
        // data() detaches the copy from the shared bytes, so the patch leaves the fixture's block
        // intact for the next case.
        qToLittleEndian<quint16>(c.patch, block.data() + c.offset);
        const auto text = peVersionString(block, kJapaneseTable + QStringLiteral("ProductName"));
        EXPECT_EQ(show(text), show(c.expected)) << c.what;
    }
}

TEST_F(PeVersionReaderTest, FilesWithoutVersionResourceGiveEmpty) {
    // 64 bytes is a whole DOS header, with the PE offset in its last four bytes at 0x3C. The
    // offset is close to the 32-bit limit: adding 24 bytes of PE headers in 32 bits would wrap to
    // 8, back inside the file.
    QByteArray badPeOffset = QByteArray("MZ").leftJustified(64, '\0');
    qToLittleEndian<quint32>(0xFFFFFFF0u, badPeOffset.data() + 0x3C);
    const QString paths[] = {
        fixture(QStringLiteral("no-version.exe")),
        fixture(QStringLiteral("no-resources.exe")),
        fixture(QStringLiteral("japanese.rc")),
        fixture(QStringLiteral("does-not-exist.exe")),
        temp.path(),
        writeFile(temp, QStringLiteral("empty.exe"), {}),
        writeFile(temp, QStringLiteral("mz.exe"), "MZ"),
        writeFile(temp, QStringLiteral("bad-pe-offset.exe"), badPeOffset),
    };
    for (const QString& path : paths)
        EXPECT_TRUE(readPeVersionResource(path).isEmpty()) << path.toStdString();

    // An empty block, which is what the reader returns on failure, can be passed on without a
    // check in between.
    EXPECT_TRUE(peVersionTranslations({}).isEmpty());
    EXPECT_FALSE(peVersionString({}, kJapaneseTable + QStringLiteral("FileVersion")));
}

TEST_F(PeVersionReaderTest, EveryTruncatedCopyGivesEmpty) {
    for (const char* name : {"japanese.exe", "japanese-pe32.exe"}) {
        const QByteArray whole = fileBytes(fixture(QLatin1String(name)));
        ASSERT_FALSE(whole.isEmpty());
        // Stops one byte short of the full size, since the complete file is valid. Losing just the
        // last byte must already be refused, so it is not enough that the headers can still be
        // read.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            const QString path =
                writeFile(temp, QStringLiteral("truncated.exe"), whole.left(length));
            EXPECT_TRUE(readPeVersionResource(path).isEmpty()) << name << " cut at " << length;
        }
    }
}

TEST_F(PeVersionReaderTest, EveryTruncatedBlockGivesNothing) {
    // A block one byte short must give nothing either, even where the wanted entry lies wholly in
    // the part that is left.
    for (qsizetype length = 0; length < japanese.size(); ++length) {
        const QByteArray block = japanese.left(length);
        EXPECT_TRUE(peVersionTranslations(block).isEmpty()) << length;
        EXPECT_FALSE(peVersionString(block, kJapaneseTable + QStringLiteral("ProductName")))
            << length;
    }
}

// Offsets in japanese.exe, as laid out by make-fixtures.sh: PE header at 0x80, resource
// directory at file offset 0x800 (type, name and language tables, then the data entry).
TEST_F(PeVersionReaderTest, CorruptHeadersAndResourceTreesGiveEmpty) {
    // In the resource tree the top bit of an offset marks a further table, and the rest counts
    // from the directory start. 0x80000018 at 0x814 leads to the name table at 0x818, 0x80000030
    // to the language table at 0x830, and 0x48, without the bit, to the data entry at 0x848.
    // Setting the name offset to 0x80000000 therefore points back at the type table itself.
    const struct {
        const char* what;
        qsizetype offset;
        quint32 original;
        quint32 patch;
        int width;
    } cases[] = {
        {"PE offset beyond the file", 0x3C, 0x80, 0xFFFFFFF0, 4},
        {"PE offset at the DOS header", 0x3C, 0x80, 0x40, 4},
        {"no sections", 0x86, 3, 0, 2},
        {"too many sections", 0x86, 3, 0xFFFF, 2},
        {"no optional header", 0x94, 0xF0, 0, 2},
        {"unknown optional header", 0x98, 0x20B, 0x107, 2},
        {"resource directory outside every section", 0x118, 0x3000, 0xFFFFFFF0, 4},
        {"no version type", 0x810, 16, 17, 4},
        {"type table larger than its section", 0x80E, 1, 0xFFFF, 2},
        {"name table is the type table", 0x814, 0x80000018, 0x80000000, 4},
        {"name entry is not a table", 0x82C, 0x80000030, 0x30, 4},
        {"language entry is a table", 0x844, 0x48, 0x80000048, 4},
        {"data entry outside the section", 0x844, 0x48, 0x7FFFFFFF, 4},
        {"data outside every section", 0x848, 0x3058, 0xFFFFFFF0, 4},
        {"data running past its section", 0x848, 0x3058, 0x1000, 4},
        {"empty data", 0x84C, 0x344, 0, 4},
        {"data larger than 1 MiB", 0x84C, 0x344, 0x100001, 4},
    };
    const QByteArray good = fileBytes(fixture(QStringLiteral("japanese.exe")));
    for (const auto& c : cases) {
        QByteArray bytes = good;
        char* at = bytes.data() + c.offset;
        // Two-byte fields are patched as such because a four-byte write would also alter the field
        // behind them, for example the time stamp after the section count at 0x86.
        if (c.width == 2) {
            // Checking the old value first makes a changed fixture layout fail loudly, instead of
            // letting the patch hit unrelated bytes and the case pass for the wrong reason.
            ASSERT_EQ(qFromLittleEndian<quint16>(at), c.original) << c.what;
            qToLittleEndian<quint16>(quint16(c.patch), at);
        } else {
            ASSERT_EQ(qFromLittleEndian<quint32>(at), c.original) << c.what;
            qToLittleEndian<quint32>(c.patch, at);
        }
        EXPECT_TRUE(
            readPeVersionResource(writeFile(temp, QStringLiteral("corrupt.exe"), bytes)).isEmpty())
            << c.what;
    }
}

TEST_F(PeVersionReaderTest, ResourceSizeIsCappedAtOneMiB) {
    constexpr quint32 kMiB = 1 << 20;
    // Grow the last section (.rsrc, raw size at 0x1E8) so that both sizes lie inside the file.
    QByteArray grown = fileBytes(fixture(QStringLiteral("japanese.exe")));
    ASSERT_EQ(qFromLittleEndian<quint32>(grown.constData() + 0x1E8), 0x400u);
    // Raw size and file grow by the same 2 MiB. The data starts 0x58 into the section, so the
    // larger size ends at 1048665 of 2098176 bytes, and the cap alone can refuse it.
    qToLittleEndian<quint32>(0x400 + 2 * kMiB, grown.data() + 0x1E8);
    grown.append(qsizetype{2} * kMiB, '\0');
    // The limit is inclusive: exactly 1 MiB is returned whole, one byte more gives an empty block.
    // The corrupt-tree test cannot show this, as its oversized data also leaves the section.
    for (const quint32 size : {kMiB, kMiB + 1}) {
        QByteArray bytes = grown;
        qToLittleEndian<quint32>(size, bytes.data() + 0x84C);
        const QByteArray block =
            readPeVersionResource(writeFile(temp, QStringLiteral("large.exe"), bytes));
        EXPECT_EQ(block.size(), size == kMiB ? kMiB : 0) << size;
    }
}

} // namespace
