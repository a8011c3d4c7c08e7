#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Version resources as GetFileVersionInfo and VerQueryValue give them. Off Windows, our own two
// programs, which are not PE files there, carry a compiled-in resource recognised by their file
// name (KOASMK, KOAUpdate, with or without ".exe"); other programs' resources are read from their
// PE file.
namespace platform {

class VersionResource {
public:
    // nullopt when the file has no version resource (or does not exist).
    static std::optional<VersionResource> load(const QString& path);

    // "\VarFileInfo\Translation": the (language, code page) pairs.
    QList<QPair<quint16, quint16>> translations() const;
    // A string sub-block such as "\StringFileInfo\041103A4\InternalName"; nullopt when absent.
    std::optional<QString> queryString(const QString& subBlock) const;

private:
    QByteArray m_peBlock;
    int m_ownProgram = -1;
};

} // namespace platform
