/*
 * Turns delivered text files and database values into lines, fields, dates and flags, and offers
 * short cuts for paths and error boxes. A delivered file passes through readTextLines, then
 * csvFields line by line, and fieldAt guards the access to a field. The functions keep no state
 * between calls.
 */
#include "versionup/VersionUpSupport.h"

#include "common/CsvReader.h"
#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "platform/AppInfo.h"
#include "platform/DrivePath.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

namespace verup {

QString judoFolder() {
    return QString::fromUtf8(JUDO_SYSTEM_FOLDER);
}
QString acupunctureFolder() {
    return QString::fromUtf8(ACUPUNCTURE_SYSTEM_FOLDER);
}

bool fileExists(const QString& path) {
    return QFileInfo::exists(platform::mapPath(path));
}

QString besideProgram(const QString& name) {
    return KOAPathJoin(platform::applicationFolder(), name);
}

void errorBox(const QString& text) {
    uiServices().messageBox(UiServices::Box::Error, text);
}

QString dateText(const QVariant& value) {
    if (value.isNull())
        return {};
    // A real date is written with padded parts, such as 2014/04/01; other values pass through as
    // their own text, unchecked.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return value.toString();
}

QDate dateOf(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    const QString text = value.toString().trimmed();
    // The first format that fits wins. The last one takes unpadded dates such as 2014/4/1, which
    // the padded formats refuse; text that fits none gives an invalid date, not an error.
    for (const char* format : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyyMMdd", "yyyy/M/d"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return {};
}

QStringList readTextLines(const QString& path) {
    QFile file(platform::mapPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw osError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw osError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QStringList lines = platform::decodeText(bytes).split(QStringLiteral("\n"));
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Text that ends with a line break leaves an empty piece after the split: "a\r\nb\r\n" gives
    // a, b and an empty string. Just that one is dropped, so blank lines before it stay, and an
    // empty file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList csvFields(const QString& line) {
    CsvReader csv;
    csv.parse(line);
    return csv.header();
}

// The reference points into `fields`, so the list must outlive it. With three fields, index 3
// throws.
const QString& fieldAt(const QStringList& fields, int index) {
    if (index >= fields.size())
        throw SmkException(QStringLiteral("EStringListError"),
                           QStringLiteral("List index out of bounds (%1)").arg(index),
                           QStringLiteral("Classes"));
    return fields.at(index);
}

// Null and text that is not a number convert to 0 and count as false.
bool isTrue(const QVariant& value) {
    return value.toInt() != 0 || value.toString() == u"1";
}

} // namespace verup
