/*
 * Converts between number texts, zero-padded texts and dates without throwing. TryStrToInt is the
 * strict parser beneath the others: FormatZeroPad returns an empty text when it fails, while
 * ConvKenNo and StrToDateYMD go through integerOrZero and let their range checks reject the 0.
 */
#include "dates/ComDateUtil.h"

// QString::toInt alone would also accept surrounding blanks.
bool TryStrToInt(const QString& text, int& value) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'-' || c == u'+'))) {
            return false;
        }
    }
    // An empty text or a lone sign gets through the loop above, and so does a number too large for
    // int; toInt rejects all three.
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (ok) {
        value = parsed;
    }
    return ok;
}

namespace {

int integerOrZero(const QString& text) {
    int value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

} // namespace

QString FormatZeroPad(const QString& numberText, int width) {
    int value = 0;
    if (!TryStrToInt(numberText, value)) {
        return QString();
    }
    // Widened to 64 bits first, because the absolute value of the smallest int does not fit in an
    // int.
    const QString digits = QString::number(qAbs(static_cast<qint64>(value)));
    return (value < 0 ? QStringLiteral("-") : QString()) + PadZeroLeft(digits, qMax(width, 1));
}

QString PadZeroLeft(const QString& text, int length) {
    return text.rightJustified(length, u'0');
}

QDate GetStartOfMonth(const QDate& date) {
    if (!date.isValid()) {
        return QDate();
    }
    return QDate(date.year(), date.month(), 1);
}

QDate GetEndOfMonth(const QDate& date) {
    if (!date.isValid()) {
        return QDate();
    }
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString ConvKenNo(const QString& prefectureText, const QString& sign) {
    // Text that is no number becomes 0, which lies in neither range. "13" with "+" gives "63", and
    // "63" with "-" gives "13" again.
    const int number = integerOrZero(prefectureText);
    if (sign == u"+" && number >= 1 && number <= 47) {
        return FormatZeroPad(QString::number(number + 50), 2);
    }
    if (sign == u"-" && number >= 51 && number <= 97) {
        return FormatZeroPad(QString::number(number - 50), 2);
    }
    return QString();
}

QDate StrToDateYMD(const QString& text) {
    if (text.size() != 8) {
        return QDate();
    }
    // Parts are kept as 16-bit unsigned values, so "-001" as a year becomes 65535 and is rejected.
    const int year = integerOrZero(text.mid(0, 4)) & 0xFFFF;
    const int month = integerOrZero(text.mid(4, 2)) & 0xFFFF;
    const int day = integerOrZero(text.mid(6, 2)) & 0xFFFF;
    if (year == 0 || month == 0 || day == 0 || year > 9999) {
        return QDate();
    }
    // QDate turns an impossible day such as 20230230 into an invalid date, which also counts as
    // null.
    return QDate(year, month, day);
}
