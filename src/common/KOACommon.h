#pragma once

#include "common/LogChannel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <initializer_list>

// The launcher family's shared runtime: home folder, version resources, configuration store,
// main log, single instance, light process and file helpers, internet check, news CSV reader,
// version texts and the about box.

// Version-resource entries by index.
enum TKOAVersionEntry {
    veComments = 0,
    veCompanyName,
    veFileDescription,
    veFileVersion,
    veInternalName,
    veLegalCopyright,
    veLegalTrademarks,
    veOriginalFilename,
    vePrivateBuild,
    veProductName,
    veProductVersion,
    veSpecialBuild,
};
// The entry's name ("Comments" ... "SpecialBuild"); empty for an index outside 0 to 11.
QString KOAVersionEntryName(int index);

// Main-log levels.
enum TKOALogLevel { llAll = 0, llDebug, llInfo, llWarn, llError, llFatal, llNone };

// Home folder and paths.
QString KOAGetHomeDirectory();
// `folder` and `name` joined by exactly one separator.
QString KOAPathJoin(const QString& folder, const QString& name);

// Version resources.
QString KOAGetFileVersionInfo(const QString& path, int index);
QString KOAGetAppVersionInfo(int index);

// Configuration store.
QString KOAConfigFilename();
void KOAConfigInit();
QString KOAGetConfigValue(const QString& section, const QString& key, const QString& defaultValue);
void KOASetConfigValue(const QString& section, const QString& key, const QString& value);

// Main log.
QString KOALogFilename();
void KOALogInit(int level);
void KOALog(int level, std::initializer_list<LogValue> values);
void KOALog(int level, const QStringList& values);
void KOALogException(int level, const QString& place, const std::exception& e);

// Single instance.
bool KOAIsFirstInstance(const QString& name, const QString& windowClass);

// Processes and files.
int KOACreateProcess(const QString& commandLine, int showState);
// Opens a file (in its own folder) or a URL through the shell; a failure is logged with its cause.
void KOAShellExecute(const QString& programFile, const QString& parameters);
QString KOAGetDirectoryPathFrom(const QString& commandLine);
void KOACopyFile(const QString& source, const QString& destination);

// Internet check.
bool KOAIsInternet();
bool KOACheckRobots(const QString& url, const QString& filePath);

// The news file's rows: "タイトル", "サブタイトル", "日付", "内容", "配信開始日", "団体区分",
// "県番号".
QList<QStringList> KOACSVRead(const QString& filePath);

// Version texts and dates.
QStringList KOAGetVersionStringListFrom(const QString& version);
int KOAGetVersionIntegerFrom(const QString& version);
// Throws SmkException for fewer than four parts or a part that is not a whole number.
QString KOAGetVersionDisplayFrom(const QString& version);
void KOAShowVersionDialog();
QString KOADisplayDate(const QString& date);

// Splits like a Windows string list's comma text: commas and blanks separate, double quotes keep
// their content together.
QStringList KOASplitCommaText(const QString& text);
