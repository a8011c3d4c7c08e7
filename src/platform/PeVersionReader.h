#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

struct VersionTranslation {
    quint16 language = 0;
    quint16 codePage = 0;
};

// The raw VS_VERSIONINFO block of the first RT_VERSION resource (any name, any language) of a PE
// (32- or 64-bit) file; empty when the file is missing, not a PE file, malformed or has none.
QByteArray readPeVersionResource(const QString& path);

// VerQueryValue("\\VarFileInfo\\Translation") over such a block: all pairs, in order.
QList<VersionTranslation> peVersionTranslations(const QByteArray& block);

// VerQueryValue of a string sub-block such as "\\StringFileInfo\\041103A4\\InternalName"
// (case-insensitive names, like Windows): the value text cut at the first NUL; nullopt when absent.
std::optional<QString> peVersionString(const QByteArray& block, const QString& subBlock);

} // namespace platform
