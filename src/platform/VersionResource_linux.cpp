/*
 * Answers version-information queries through the PE reader and a compiled-in table instead of a
 * system call. For a file on disk, the block from fileVersionInfo is passed back into
 * blockTranslations and blockString. For our own programs, ownProgramIndex turns a name into a
 * position in own::programs, and ownProgramString looks up one entry at that position.
 */
#include "platform/OwnPrograms.h"
#include "platform/PeVersionReader.h"
#include "platform/VersionResource_os.h"

namespace platform {

namespace {

// Off Windows our programs carry no resource of their own: these are the entries that the Windows
// build writes into theirs (cmake/windows/VersionInfo.rc.in).
constexpr char ownLanguageBlock[] = "\\StringFileInfo\\041103A4\\";

std::optional<QString> ownEntry(const own::Program& program, const QString& entry) {
    const QString base = QString::fromUtf8(program.name);
    // Entry names match in any letter case, so the literals compared below must stay lower case.
    const QString e = entry.toLower();
    if (e == u"internalname")
        return base;
    if (e == u"originalfilename")
        return base + QStringLiteral(".exe");
    if (e == u"productname")
        return QString::fromUtf8(own::productName);
    if (e == u"filedescription")
        return QString::fromUtf8(program.fileDescription);
    if (e == u"fileversion" || e == u"productversion")
        return QString::fromUtf8(program.version);
    if (e == u"companyname")
        return QString::fromUtf8(own::companyName);
    if (e == u"legalcopyright")
        return QString::fromUtf8(own::legalCopyright);
    // These entries exist but are empty; nullopt is kept for names that are not known at all.
    if (e == u"comments" || e == u"legaltrademarks" || e == u"privatebuild" || e == u"specialbuild")
        return QString();
    return std::nullopt;
}

} // namespace

QByteArray os::fileVersionInfo(const QString& path) {
    return readPeVersionResource(path);
}

QList<QPair<quint16, quint16>> os::blockTranslations(const QByteArray& block) {
    QList<QPair<quint16, quint16>> result;
    for (const VersionTranslation& t : peVersionTranslations(block))
        result.append({t.language, t.codePage});
    return result;
}

std::optional<QString> os::blockString(const QByteArray& block, const QString& subBlock) {
    return peVersionString(block, subBlock);
}

int os::ownProgramIndex(const QString& baseName) {
    for (int i = 0; i < int(std::size(own::programs)); ++i) {
        // The comparison is case-sensitive, unlike the one for entry names.
        if (baseName == QString::fromUtf8(own::programs[i].name))
            return i;
    }
    return -1;
}

QList<QPair<quint16, quint16>> os::ownProgramTranslations() {
    // The same pair that ownLanguageBlock spells in hex: 932 is 0x03A4, giving "041103A4". Change
    // both together.
    return {{0x0411, 932}};
}

std::optional<QString> os::ownProgramString(int index, const QString& subBlock) {
    const QString prefix = QString::fromLatin1(ownLanguageBlock);
    if (!subBlock.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    // The index is used unchecked, so callers must rule out -1 first.
    // "\StringFileInfo\041103a4\FileVersion" leaves "FileVersion" for the look-up.
    return ownEntry(own::programs[index], subBlock.mid(prefix.size()));
}

} // namespace platform
