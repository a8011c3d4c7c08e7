#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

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

// True for a symbolic link, a junction or another reparse point (off Windows: a symbolic link):
// a name that leads elsewhere, which clean-ups never go through.
bool isLink(const QString& path);

// The user's own folder for files that carry a secret: "Soramek" in the user's local application
// data on Windows, elsewhere the temporary folder; made when missing. Empty when there is none.
QString privateFolder();
// Creates `path` (which must not exist) for its owner alone, with `content`: on Windows with an
// access list that grants the user and nobody else (a file's mode bits there mean nothing),
// elsewhere with mode 0600. False when it cannot.
bool writePrivateFile(const QString& path, const QByteArray& content);

// What runs of our programs that were killed part-way left in `folder`: the entries named
// "<prefix><process id>-<six letters or digits><suffix>" whose process no longer runs, or that
// carry this process's own number (Windows reuses process numbers at once: a caller asks before it
// makes its own). A link or junction under such a name leads elsewhere and is never among them.
QStringList leftoversOfEndedRuns(const QString& folder, const QString& prefix,
                                 const QString& suffix = {});

// Removes the files `names` of `folder`, then the folder when that leaves it empty; nothing that
// is a link is followed or removed, nothing else of the folder is touched. True when it is gone.
bool removeOwnFolder(const QString& folder, const QStringList& names);

// Whether `relative`, taken below `folder`, names a place inside that folder: no drive, no root,
// no "..", and no link on the way that leads outside. The place itself need not exist yet.
bool staysInside(const QString& folder, const QString& relative);

} // namespace platform
