/*
 * Splits Windows command lines, tells URLs from paths, and hands the starting and opening of
 * programs to the system-specific functions in os. runProcess refuses a request that names no
 * program and decides whether the caller's events are served during the wait.
 */
#include "platform/Process.h"

#include "platform/Process_os.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

namespace platform {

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
