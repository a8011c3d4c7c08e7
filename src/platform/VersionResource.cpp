/*
 * Loads a program's version data and answers queries on it from one of two sources. A resource
 * block read from the file is preferred; otherwise the file name may select a built-in entry.
 * m_ownProgram records the choice: it stays -1 when the block is used.
 */
#include "platform/VersionResource.h"

#include "platform/DrivePath.h"
#include "platform/VersionResource_os.h"

#include <QFileInfo>

namespace platform {

std::optional<VersionResource> VersionResource::load(const QString& path) {
    const QFileInfo info(mapPath(path));
    if (!info.isFile())
        return std::nullopt;
    VersionResource resource;
    QString base = info.fileName();
    // The suffix is dropped in any case, so "KOASMK.EXE" is looked up as "KOASMK".
    if (base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    resource.m_peBlock = os::fileVersionInfo(info.filePath());
    if (!resource.m_peBlock.isEmpty())
        return resource;
    // Reached only when the file gave no block; an unknown name then means no version resource.
    resource.m_ownProgram = os::ownProgramIndex(base);
    if (resource.m_ownProgram < 0)
        return std::nullopt;
    return resource;
}

QList<QPair<quint16, quint16>> VersionResource::translations() const {
    if (m_ownProgram >= 0)
        return os::ownProgramTranslations();
    return os::blockTranslations(m_peBlock);
}

std::optional<QString> VersionResource::queryString(const QString& subBlock) const {
    if (m_ownProgram < 0)
        return os::blockString(m_peBlock, subBlock);
    return os::ownProgramString(m_ownProgram, subBlock);
}

} // namespace platform
