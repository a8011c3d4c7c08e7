#pragma once

#include "common/LogChannel.h"
#include "platform/SystemInfo.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <exception>

// General helpers shared by both programs: processes, files and folders, ini writes, the service
// state, the code page, the workstation and the practice systems' locations. Failures become a
// Boolean or an exit code and, where said, FuncCommon's failure report: an error box with the
// system-error text and a helper-log entry "except@FuncCommon.<routine>".

// Helper-log levels.
enum TComLogLevel { clAll = 0, clDebug, clDetail, clInfo, clWarn, clError, clFatal, clNone };

// The helper log is closed in both programs, so its lines are discarded; opening it is for tests.
bool comLogOpen(const QString& path, int threshold);
void comLogClose();
void comWriteLog(int level, std::initializer_list<LogValue> values);
void comWriteLogException(int level, const QString& place, const std::exception& e);
// FuncCommon's failure report for `routine`.
void comReportFailure(const QString& routine, const std::exception& e);

// Processes. Exit code of a waited-for child, 0 when not waited for, -1 when it could not start,
// 999 on an unexpected failure.
int comCreateProcess(const QString& commandLine, int showState, const QString& workingFolder,
                     bool wait);

// Files and folders.
bool ExecCopyFile(const QString& source, const QString& destination);
bool ExecuteDeleteFile(const QString& path);
bool ExecuteDeleteFIleRetry(const QString& path, bool showError);
bool DirectoryCreate(const QString& path);
// `path` without the separators ("\\" or "/") it ends in.
QString WithoutTrailingDelimiter(QString path);
bool DirectoryDelete(const QString& path);
// Size of the first file matching `path` (wildcards allowed in the name); 0 when none does.
qint64 GetFileSizeOf(const QString& path);
// Creation time in local time; an invalid QDateTime when the file does not exist.
QDateTime GetFileCreateDate(const QString& path);

// Settings and system.
// Writes a whole number in decimal, a Boolean as "1"/"0", a text as it is; other kinds are skipped.
bool comWriteIniFile(const QString& path, const QString& section, const QString& key,
                     const QVariant& value);
bool GetServiceState(const QString& serviceName, bool& exists, int& state);
bool IsShiftJISCodePage();
platform::OsVersionInfo GetOSVersionInfo();
bool IsProgramFilesX86();
// Throws SmkException ("EAssertionFailed") when the shell has no such folder.
QString GetSpecialFolderPath(int csidl);
QString GetFullComputerName();
// The version-resource entry, with a seven-character result shortened to its display form
// ("2.0.1.1" -> "2.01.1"). Throws SmkException when the resource has no translation.
QString GetFileVersionString(const QString& path, int index);

// Practice-system locations.
// The judo-therapy system's folder (SJMAIN.exe; with HRKMAIN.exe where both are installed) and the
// stand-alone acupuncture system's folder (HRKMAIN.exe).
inline constexpr char JUDO_SYSTEM_FOLDER[] = "C:\\カナリエ\\カナリエ会員総合システム";
inline constexpr char ACUPUNCTURE_SYSTEM_FOLDER[] = "C:\\鍼マッサージ\\鍼マッサージ";
inline constexpr char JHK_CONNECT_INI[] = "C:\\sejutsusya\\JHKConnect.ini";
QString GetRevezorInstallPath();
bool IsJHKConnectIni();
QString GetJHKDatabaseName();
QString GetJHKPath();
QString GetRevezorPath();
