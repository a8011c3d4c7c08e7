#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// File operations with the failure classes that Windows reports. Paths are mapped drive paths or
// native paths.
//
// "In use by another process" is a sharing violation on Windows. Elsewhere it has no general
// meaning; a file counts as in use while another open file description holds an exclusive advisory
// lock on it (flock), which is how our programs and the tests hold a file open the Windows way.
namespace platform {

enum class FileError { None, NotFound, AccessDenied, InUse, Other };

struct FileResult {
    FileError error = FileError::None;
    QString message; // the system's text for the failure
    bool ok() const { return error == FileError::None; }
};

FileResult copyFile(const QString& source, const QString& destination); // overwrites
// Removes what copies to `destination` that were killed part-way left beside it.
void removeCopyLeftovers(const QString& destination);
// True when both are regular files with the same bytes.
bool sameContent(const QString& first, const QString& second);
FileResult deleteFile(const QString& path);
// Appends the whole file to `data`; NotFound for a missing file.
FileResult readWholeFile(const QString& path, QByteArray* data);
// Creation time where the file system records one, else the last modification; invalid when the
// file does not exist.
QDateTime fileCreationTime(const QString& path);

} // namespace platform

namespace platform {

// Leaves the archive attribute alone on a file: clears read-only (gives the owner write access).
bool setArchiveOnly(const QString& path);

// Whether `relative`, taken below `folder`, names a place inside that folder: no drive, no root,
// no "..", and no link on the way that leads outside. The place itself need not exist yet.
bool staysInside(const QString& folder, const QString& relative);

} // namespace platform
