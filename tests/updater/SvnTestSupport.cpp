/*
 * Gives the updater's tests two ways to a test Subversion repository. Reads go through svnlook
 * straight to the repository's files, so they need no server, account or client configuration.
 * Commands that act as a client go through one shared runner, which adds the login options and
 * feeds the password on standard input. The repository, CA file and administrator's password file
 * are found through environment variables, which must be set before these functions run.
 */
#include "SvnTestSupport.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <utility>

// Callers append folder names directly, as in root + "bin", so the variable's value must end with
// a slash.
QString repositoryRoot() {
    return qEnvironmentVariable("SMK_TEST_SVN_ROOT");
}

QByteArray svnlook(const QStringList& arguments, bool* ok) {
    QProcess p;
    p.start(linuxProgram(QStringLiteral("/usr/bin/svnlook")), arguments);
    p.waitForFinished(60000);
    const bool done = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    // Output is returned even after a failure; only `ok` tells the two apart.
    return p.readAllStandardOutput();
}

QByteArray repositoryFile(const QString& path, const QString& revision) {
    QStringList arguments{QStringLiteral("cat")};
    if (!revision.isEmpty())
        arguments << QStringLiteral("-r") << revision;
    bool ok = false;
    const QByteArray content =
        svnlook(arguments << qEnvironmentVariable("SMK_TEST_SVN_REPOSITORY") << path, &ok);
    // An empty file may be read as a null array, so it becomes a non-null empty one; null is kept
    // for failure.
    return ok ? (content.isNull() ? QByteArray("") : content) : QByteArray();
}

// Output that is not a number, as after a failed call, gives 0.
int youngestRevision() {
    return svnlook({QStringLiteral("youngest"), qEnvironmentVariable("SMK_TEST_SVN_REPOSITORY")})
        .trimmed()
        .toInt();
}

quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() would return 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QString writeTrustingConfig(const QString& folder) {
    // A full path with its drive: the client may run in a folder on another drive.
    const QString ca = QDir::toNativeSeparators(
        QFileInfo(qEnvironmentVariable("SMK_TEST_CA_FILE")).absoluteFilePath());
    writeBytes(folder + QStringLiteral("/servers"),
               "[global]\nssl-authority-files = " + ca.toUtf8() + "\n");
    return folder;
}

QString svnClient() {
#ifdef _WIN32
    // With its drive: a program started in a folder on drive C finds it too.
    return QFileInfo(QStringLiteral(SMK_WINDOWS_SVN)).absoluteFilePath();
#else
    return QStringLiteral("/usr/bin/svn");
#endif
}

bool installSvnClient(const QString& path) {
    // Neither copy nor link creates missing parent folders. Both return false if `path` already
    // exists.
    QDir().mkpath(QFileInfo(path).path());
#ifdef _WIN32
    return QFile::copy(svnClient(), path);
#else
    return QFile::link(svnClient(), path);
#endif
}

namespace {

int runSvn(const QString& configDir, QStringList arguments, const QString& user,
           const QByteArray& password, QByteArray* output, QByteArray* errors) {
    arguments << QStringLiteral("--config-dir") << configDir << QStringLiteral("--non-interactive")
              << QStringLiteral("--no-auth-cache") << QStringLiteral("--username") << user
              << QStringLiteral("--password-from-stdin");
    QProcess p;
    p.start(svnClient(), arguments);
    p.write(password);
    // The password is sent without a line end, so closing the channel marks its end for svn.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (output)
        *output = p.readAllStandardOutput();
    if (errors)
        *errors = p.readAllStandardError();
    // -1 stands for a crashed or killed client, apart from svn's own exit codes.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

int svnTool(const QString& configDir, QStringList arguments, QByteArray* output,
            QByteArray* errors) {
    return runSvn(configDir, std::move(arguments), QStringLiteral("koamurakai"), "qt318m", output,
                  errors);
}

int svnAdminTool(const QString& configDir, QStringList arguments, QByteArray* output) {
    // Made afresh with the repository by the fixture.
    const QByteArray password =
        readBytes(qEnvironmentVariable("SMK_TEST_SVN_ADMIN_PASSWORD_FILE")).trimmed();
    return runSvn(configDir, std::move(arguments), QStringLiteral("koaadmin"), password, output,
                  nullptr);
}

bool leaveWorkingCopyLocked(const QString& folder) {
    // The empty path is the working copy's root and -1 levels means its whole depth, so svn
    // refuses to update until a cleanup removes the row.
    return QProcess::execute(linuxProgram(QStringLiteral("/usr/bin/sqlite3")),
                             {folder + QStringLiteral("/.svn/wc.db"),
                              QStringLiteral("INSERT INTO WC_LOCK (wc_id, local_dir_relpath, "
                                             "locked_levels) VALUES (1, '', -1)")}) == 0;
}
