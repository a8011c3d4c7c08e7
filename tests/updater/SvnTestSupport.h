#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The test repository (the Apache fixture's "/repos/smk/") as the updater's tests see it.

QString repositoryRoot();
// svnlook on the repository's own files, not over the network: its output; `ok` tells success.
QByteArray svnlook(const QStringList& arguments, bool* ok = nullptr);
// A file of the repository at `revision` (empty: the youngest); null when there is no such file.
QByteArray repositoryFile(const QString& path, const QString& revision = {});
int youngestRevision();
// A loopback port that nothing listens on.
quint16 closedPort();
// A client configuration folder `folder` whose "servers" file trusts the test CA.
QString writeTrustingConfig(const QString& folder);
// The client that the tests run: on Windows our own build of svn.exe, on Linux the system's svn.
QString svnClient();
// The client the product delivers, as "subversion\svn.exe" at `path`: on Windows our own build of
// svn.exe, on Linux a link to the system's svn.
bool installSvnClient(const QString& path);
// svn run directly as the test's own tool, with the workstations' shared account (which may write
// only below "setInfo") and the configuration folder; `errors` gets what it says on standard error.
int svnTool(const QString& configDir, QStringList arguments, QByteArray* output = nullptr,
            QByteArray* errors = nullptr);
// The same as the repository's administrator, who delivers the releases into "bin", "data" and
// "VQR_JH_M".
int svnAdminTool(const QString& configDir, QStringList arguments, QByteArray* output = nullptr);
// Leaves the working copy `folder` locked as a client that is killed while it works does.
bool leaveWorkingCopyLocked(const QString& folder);
