#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Internal to the platform layer: what the operating system's part of VersionResource
// (VersionResource_linux.cpp, VersionResource_windows.cpp) provides.
namespace platform::os {

// The VS_VERSIONINFO block of a program file as GetFileVersionInfo gives it; empty when it has
// none.
QByteArray fileVersionInfo(const QString& path);
// VerQueryValue on such a block: its translations, and a string sub-block.
QList<QPair<quint16, quint16>> blockTranslations(const QByteArray& block);
std::optional<QString> blockString(const QByteArray& block, const QString& subBlock);

// Our own programs where they carry no resource of their own: the one named `baseName` (without
// ".exe"), or -1; its translations and string sub-blocks.
int ownProgramIndex(const QString& baseName);
QList<QPair<quint16, quint16>> ownProgramTranslations();
std::optional<QString> ownProgramString(int index, const QString& subBlock);

} // namespace platform::os
