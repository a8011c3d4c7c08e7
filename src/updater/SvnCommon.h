#pragma once

#include "common/LogChannel.h"
#include "platform/SystemInfo.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

// The updater's only way to the product's Subversion repository: every operation runs the
// command-line client once, hidden, waits for it and judges its exit code (two also its output).
//
// The client is started from an argument vector, never through a shell, and never prompts. The
// account's password reaches it on standard input only, so it is on no command line and in no
// log or file. Captured output goes to a private temporary folder that is removed afterwards.
//
// Settings (the program's ini file, section "svn"): "username" and "password" of the repository
// account, the same for both roots; "configdir", when not empty, the client's configuration folder
// (for instance one whose "servers" file names the certificate authorities to trust).

enum TSvnSvr { svnPRO = 0, svnTEST = 1 };

struct TSvnPrm {
    QString svnExePath;
    TSvnSvr svnServer = svnPRO;
    QString svnWorkDirRoot; // ends with a path delimiter; for the callers only
};

// Removes the capture folders that runs which no longer live (killed ones) left in the temporary
// folder. Called before this process's first capture.
void SvnRemoveStaleCaptures();

void SvnSetRepositoryRoots(const QString& productionRoot, const QString& testRoot);
QString SvnGetRepositoryRoot(TSvnSvr server);
QString SvnGetUserName(TSvnSvr server);
QString SvnGetPassword(TSvnSvr server);
// True while a practice application uses the module: SvnLog then writes nothing.
void SvnSetCallerMode(bool practiceApplication);
bool SvnGetCallerMode();

bool SvnIsRegistered(const TSvnPrm& prm, const QString& url, bool& registered);
// `unfinished`, when given, tells whether the working copy holds other local work: a scheduled
// addition or change, or the lock of a command that never ended.
bool SvnHasUnversioned(const TSvnPrm& prm, const QString& path, bool& unversioned,
                       bool* unfinished = nullptr);
bool SvnCheckoutImmediates(const TSvnPrm& prm, const QString& url, const QString& path);
bool SvnUpdateSetDepthEmpty(const TSvnPrm& prm, const QString& path);
bool SvnCleanup(const TSvnPrm& prm, const QString& path);
bool SvnRevertRecursive(const TSvnPrm& prm, const QString& path);
bool SvnUpdate(const TSvnPrm& prm, const QString& path);
bool SvnUpdateList(const TSvnPrm& prm, const QStringList& paths);
bool SvnAdd(const TSvnPrm& prm, const QString& path);
bool SvnCommit(const TSvnPrm& prm, const QString& path, const QString& message);
bool SvnCommitList(const TSvnPrm& prm, const QStringList& paths, const QString& message);

// "Windows10未満", "Windows10" or "Windows11以上".
QString SvnGetWindowsClass(const platform::OsVersionInfo& version);

// `level` on the helper-log scale (TComLogLevel); written to the main log, DETAIL as INFO.
void SvnLog(int level, std::initializer_list<LogValue> values);

// The client's arguments for `subcommand` (its first words, e.g. {"revert", "-R"}) followed by
// the account and the non-interactive options, then `operands`. The password is not among them.
QStringList SvnCommandArguments(TSvnSvr server, const QStringList& subcommand,
                                const QStringList& operands);
// Runs the client with `arguments` from SvnCommandArguments, the password of `prm`'s server on its
// standard input. Exit code of the client; -1 when it cannot be started, 999 on an unexpected
// error. `errorOutput`, when given, receives what the client wrote to its error output (empty
// when that could not be kept).
int SvnExecute(const TSvnPrm& prm, const QStringList& arguments, QString* errorOutput = nullptr);
