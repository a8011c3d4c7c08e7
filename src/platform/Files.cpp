/*
 * Compares files, finds and clears what interrupted runs left behind, and checks that a relative
 * path stays below its folder. Paths pass through mapPath before Qt's file classes open or list
 * them. leftoversOfEndedRuns only lists entries and deletes nothing, while removeOwnFolder deletes
 * just the names its caller gives.
 */
#include "platform/Files.h"

#include "platform/DrivePath.h"
#include "platform/Files_os.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

void removeCopyLeftovers(const QString& destination) {
    const QFileInfo target(mapPath(destination));
    QDir folder = target.dir();
    for (const QString& name : folder.entryList({target.fileName() + QStringLiteral(".smkcopy-*")},
                                                QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

bool sameContent(const QString& first, const QString& second) {
    // Equal sizes matter to the loop below too: it stops at the end of the first file and could
    // miss extra bytes in a longer second one.
    const std::optional<qint64> size = os::regularFileSize(first);
    if (!size || size != os::regularFileSize(second))
        return false;
    QFile one(mapPath(first));
    QFile other(mapPath(second));
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly))
        return false;
    while (!one.atEnd()) {
        if (one.read(1 << 16) != other.read(1 << 16))
            return false;
    }
    return true;
}

QStringList leftoversOfEndedRuns(const QString& folder, const QString& prefix,
                                 const QString& suffix) {
    // With the prefix "run-" and the suffix ".tmp", "run-412-aB3x9Z.tmp" matches and yields 412.
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("(\\d+)-\\w{6}") +
        QRegularExpression::escape(suffix)));
    QStringList left;
    for (const QFileInfo& entry :
         QDir(mapPath(folder))
             .entryInfoList({prefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = ours.match(entry.fileName());
        if (!match.hasMatch() || isLink(entry.absoluteFilePath()))
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || !isProcessRunning(pid))
            left << entry.absoluteFilePath();
    }
    return left;
}

bool removeOwnFolder(const QString& folder, const QStringList& names) {
    if (isLink(folder))
        return false;
    // Comes after the link test because exists() follows links: a dangling one would count as
    // already gone.
    if (!QFileInfo::exists(mapPath(folder)))
        return true;
    for (const QString& name : names) {
        const QString file = folder + u'/' + name;
        if (!isLink(file) && os::regularFileSize(file))
            deleteFile(file);
    }
    return QDir().rmdir(mapPath(folder));
}

bool staysInside(const QString& folder, const QString& relative) {
    if (relative.isEmpty() || relative.startsWith(u'\\') || relative.startsWith(u'/') ||
        relative.contains(u':'))
        return false;
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/');
    if (parts.contains(QStringLiteral("..")))
        return false;
    const QString base = QFileInfo(mapPath(folder)).canonicalFilePath();
    if (base.isEmpty())
        return false;
    // The deepest existing part decides where links lead.
    QString place = mapPath(folder) + u'/' + parts.join(u'/');
    // exists() is also false for a dangling link, so isSymLink() stops the walk there; its
    // canonical path is empty and the place is refused.
    while (!QFileInfo(place).exists() && !QFileInfo(place).isSymLink()) {
        const qsizetype cut = place.lastIndexOf(u'/');
        if (cut <= 0)
            return false;
        place.truncate(cut);
    }
    const QString real = QFileInfo(place).canonicalFilePath();
    // The added "/" keeps siblings out: with the base "/a/b", "/a/bc" starts with the base but not
    // with "/a/b/".
    return !real.isEmpty() && (real == base || real.startsWith(base + u'/'));
}

} // namespace platform
