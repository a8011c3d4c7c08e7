#include "platform/Process.h"

#include "platform/AppInfo.h"
#include "platform/DrivePath.h"
#include "platform/Process_os.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <algorithm>

namespace platform {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool hasFolder(const QString& name) {
    return name.contains(u'\\') || name.contains(u'/') || isDrivePath(name);
}

// The names Windows tries for `name`: with ".exe" when its last part has no extension. Programs
// without the Windows name (Linux tools) are found after that.
QStringList candidateNames(const QString& name) {
    const qsizetype slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    if (name.indexOf(u'.', slash + 1) >= 0)
        return {name};
    return {name + QStringLiteral(".exe"), name};
}

QString existingFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? QDir::toNativeSeparators(info.absoluteFilePath()) : QString();
}

} // namespace

QString findProgram(const QString& name) {
    if (name.isEmpty())
        return {};
    const QStringList names = candidateNames(name);
    if (hasFolder(name)) {
        for (const QString& candidate : names) {
            QString found = existingFile(QDir::current().absoluteFilePath(mapPath(candidate)));
            if (!found.isEmpty())
                return found;
        }
        return {};
    }
    // Never the current folder: a program planted where the user happens to be must not run in
    // place of the one meant.
    QStringList folders{QFileInfo(mapPath(applicationFilePath())).absolutePath()};
    folders << os::systemFolders()
            << qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        if (QDir::isRelativePath(QDir::fromNativeSeparators(folder)))
            continue; // a relative PATH entry is the current folder again
        for (const QString& candidate : names) {
            QString found = existingFile(QDir(folder).absoluteFilePath(candidate));
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

ResolvedCommand resolveCommand(const ProcessRequest& request) {
    if (request.commandLine.isEmpty())
        return {findProgram(request.arguments.first()), request.arguments.mid(1), {}};
    const QString& commandLine = request.commandLine;
    qsizetype start = 0;
    while (start < commandLine.size() && isBlank(commandLine.at(start)))
        ++start;
    const QString line = commandLine.mid(start);
    if (line.startsWith(u'"')) {
        const qsizetype close = line.indexOf(u'"', 1);
        const QString name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
        const QString program = findProgram(name);
        if (program.isEmpty())
            return {};
        return {program, close < 0 ? QStringList() : splitCommandLine(line.mid(close + 1)), line};
    }
    for (qsizetype end = 0; end <= line.size(); ++end) {
        if (end < line.size() && !isBlank(line.at(end)))
            continue;
        if (end == 0 || isBlank(line.at(end - 1)))
            continue;
        const QString program = findProgram(line.left(end));
        if (program.isEmpty())
            continue;
        const QString name = line.left(end);
        return {program, splitCommandLine(line.mid(end)),
                std::any_of(name.begin(), name.end(), isBlank) ? u'"' + name + u'"' + line.mid(end)
                                                               : line};
    }
    return {};
}

QStringList splitCommandLine(const QString& commandLine) {
    QStringList result;
    QString current;
    bool inQuotes = false;
    // Set apart from current being empty, so that a quoted empty argument "" still yields an
    // argument.
    bool haveToken = false;
    const qsizetype n = commandLine.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = commandLine.at(i);
        if (c == u'\\') {
            qsizetype slashes = 0;
            while (i < n && commandLine.at(i) == u'\\') {
                ++slashes;
                ++i;
            }
            if (i < n && commandLine.at(i) == u'"') {
                // Before a quote each pair of backslashes gives one, and an odd one left over
                // makes the quote literal. Two backslashes and a quote give one backslash and
                // switch quoting; three give one backslash and a quote character.
                current += QString(slashes / 2, u'\\');
                if (slashes % 2 == 1) {
                    current += u'"';
                } else {
                    inQuotes = !inQuotes;
                }
            } else {
                current += QString(slashes, u'\\');
                // The inner loop stopped on the character after the backslashes; step back so that
                // the outer loop's increment lands on it.
                --i;
            }
            haveToken = true;
        } else if (c == u'"') {
            // "" inside quotes is a literal quote.
            if (inQuotes && i + 1 < n && commandLine.at(i + 1) == u'"') {
                current += u'"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            haveToken = true;
        } else if (!inQuotes && (c == u' ' || c == u'\t')) {
            if (haveToken)
                result << current;
            current.clear();
            haveToken = false;
        } else {
            current += c;
            haveToken = true;
        }
    }
    // The last argument has no blank after it. An unclosed quote runs to the end of the line.
    if (haveToken)
        result << current;
    return result;
}

int runProcess(const ProcessRequest& request) {
    if (request.commandLine.isEmpty() && request.arguments.isEmpty())
        return -1;
    // Only the application's thread has events to serve; a waiting worker thread just waits.
    const QCoreApplication* application = QCoreApplication::instance();
    const bool pump =
        request.pumpEvents && (!application || application->thread() == QThread::currentThread());
    return os::startProgram(request, pump ? request.pumpEvents : std::function<void()>());
}

bool isUrl(const QString& target) {
    return QUrl(target).scheme().size() > 1;
}

bool shellOpen(const QString& target, const QString& parameters, const QString& folder,
               QString* cause) {
    return os::shellOpen(target, parameters, folder, cause);
}

} // namespace platform
