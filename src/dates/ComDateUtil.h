#pragma once

#include <QDate>
#include <QString>

// Small date and number-text helpers. A null QDate means "no date". None of them throw.

// Decimal integer with an optional sign and nothing else (no blanks); false leaves `value` as is.
bool TryStrToInt(const QString& text, int& value);

// `numberText` as an integer with at least `width` digits, zero-filled after any minus sign
// (-5, 2 -> "-05"); a width below 1 acts as 1. Empty when the text is not an integer.
QString FormatZeroPad(const QString& numberText, int width);
// `text` with "0" in front until it is at least `length` characters long.
QString PadZeroLeft(const QString& text, int length);

QDate GetStartOfMonth(const QDate& date);
QDate GetEndOfMonth(const QDate& date);

// Prefecture number to its shifted form and back: "+" maps 1..47 to "51".."97", "-" maps
// 51..97 to "01".."47". Anything else gives an empty text.
QString ConvKenNo(const QString& prefectureText, const QString& sign);

// "YYYYMMDD" to a date; null unless it is exactly that and a real date in years 1..9999.
QDate StrToDateYMD(const QString& text);
