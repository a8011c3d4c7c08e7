// The version-resource reader on any file, and its queries on any block.
#include "FuzzTarget.h"
#include "platform/PeVersionReader.h"

namespace {

// Runs both lookups for each translation the block lists; the strings they return are dropped,
// since the calls themselves are what is exercised.
void query(const QByteArray& block) {
    for (const platform::VersionTranslation& t : platform::peVersionTranslations(block)) {
        // Each number becomes four hex digits padded with zeros: language 0x411 and code page
        // 0x3a4 give the table 041103a4.
        const QString table = QStringLiteral("\\StringFileInfo\\%1%2\\")
                                  .arg(t.language, 4, 16, QLatin1Char('0'))
                                  .arg(t.codePage, 4, 16, QLatin1Char('0'));
        platform::peVersionString(block, table + QStringLiteral("InternalName"));
        platform::peVersionString(block, table + QStringLiteral("ProductVersion"));
    }
    // Asked even when the block lists no translation.
    platform::peVersionString(block, QStringLiteral("\\StringFileInfo\\041103a4\\FileVersion"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("version.exe");
    file.write(data, size);
    query(platform::readPeVersionResource(file.path()));
    // The raw input also serves as a block, so the queries meet bytes that no file parsing has
    // filtered. fromRawData copies nothing.
    query(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
