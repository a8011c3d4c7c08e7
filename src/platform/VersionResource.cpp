#include "platform/VersionResource.h"

#include "platform/DrivePath.h"
#include "platform/PeVersionReader.h"

#include <QFileInfo>

namespace platform {

namespace {

struct OwnProgram {
    const char* baseName;
    const char* fileDescription;
    const char* version;
};

// The entries both programs share; the rest differ per program.
constexpr OwnProgram ownPrograms[] = {
    {"KOASMK", "ソラメク", "2.0.1.1"},
    {"KOAUpdate", "ソラメク ファイル更新プログラム", "1.0.0.1"},
};

constexpr char ownLanguageBlock[] = "\\StringFileInfo\\041103A4\\";

std::optional<QString> ownEntry(const OwnProgram& program, const QString& entry) {
    const QString base = QString::fromUtf8(program.baseName);
    const QString e = entry.toLower();
    if (e == u"internalname")
        return base;
    if (e == u"originalfilename")
        return base + QStringLiteral(".exe");
    if (e == u"productname")
        return QStringLiteral("ソラメク");
    if (e == u"filedescription")
        return QString::fromUtf8(program.fileDescription);
    if (e == u"fileversion" || e == u"productversion")
        return QString::fromUtf8(program.version);
    if (e == u"companyname")
        return QStringLiteral("カナリエ協同組合");
    if (e == u"legalcopyright")
        return QStringLiteral("Copyright (C) カナリエ協同組合");
    if (e == u"comments" || e == u"legaltrademarks" || e == u"privatebuild" || e == u"specialbuild")
        return QString();
    return std::nullopt;
}

} // namespace

std::optional<VersionResource> VersionResource::load(const QString& path) {
    const QFileInfo info(mapPath(path));
    if (!info.isFile())
        return std::nullopt;
    VersionResource resource;
    QString base = info.fileName();
    if (base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    resource.m_peBlock = readPeVersionResource(info.filePath());
    if (!resource.m_peBlock.isEmpty())
        return resource;
    for (int i = 0; i < int(std::size(ownPrograms)); ++i) {
        if (base == QString::fromUtf8(ownPrograms[i].baseName)) {
            resource.m_ownProgram = i;
            return resource;
        }
    }
    return std::nullopt;
}

QList<QPair<quint16, quint16>> VersionResource::translations() const {
    if (m_ownProgram >= 0)
        return {{0x0411, 932}};
    QList<QPair<quint16, quint16>> result;
    for (const VersionTranslation& t : peVersionTranslations(m_peBlock))
        result.append({t.language, t.codePage});
    return result;
}

std::optional<QString> VersionResource::queryString(const QString& subBlock) const {
    if (m_ownProgram < 0)
        return peVersionString(m_peBlock, subBlock);
    const QString prefix = QString::fromLatin1(ownLanguageBlock);
    if (!subBlock.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return ownEntry(ownPrograms[m_ownProgram], subBlock.mid(prefix.size()));
}

} // namespace platform
