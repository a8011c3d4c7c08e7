#pragma once

// What the parts of the version-up engine share: fixed names, files beside the program and in the
// delivered folders, and the fields of delivered lines and of table rows.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace verup {

inline constexpr char VER_INI_NAME[] = "JHVer.ini";
inline constexpr char FAILED_MARK[] = "失敗";

QString judoFolder();
QString acupunctureFolder();
bool fileExists(const QString& path);
// A file beside the running program.
QString besideProgram(const QString& name);
void errorBox(const QString& text);
// A fee-table date as text: dates as the Japanese short date, texts as they are.
QString dateText(const QVariant& value);
QDate dateOf(const QVariant& value);
// The lines of a delivered text file: the system's code page unless a byte-order mark says
// otherwise. Throws when the file cannot be read.
QStringList readTextLines(const QString& path);
// The fields of one line: split at commas, a field may be quoted with double quotes.
QStringList csvFields(const QString& line);
// The field at `index` of a delivered line, or the list-index error of a short line.
const QString& fieldAt(const QStringList& fields, int index);
bool isTrue(const QVariant& value);

} // namespace verup
