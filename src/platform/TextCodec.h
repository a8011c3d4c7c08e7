#pragma once

#include <QByteArray>
#include <QString>

// The system's ANSI code page: GetACP on Windows; elsewhere a setting, the override SMK_ACP
// (Overrides.h), default 932. Text files of the system are read and written in it; 932 is
// Microsoft's Shift_JIS (glibc "CP932"), which has the NEC and IBM extensions ("①", "～") that
// plain Shift_JIS lacks.
namespace platform {

int ansiCodePage();
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
// A text file's bytes: the system's code page unless a byte-order mark names a Unicode encoding;
// the mark is not part of the text.
QString decodeText(const QByteArray& bytes);

// Conversions in a given code page; characters that do not convert become "?" like Windows does.
QByteArray encodeCodePage(const QString& text, int codePage);
QString decodeCodePage(const QByteArray& bytes, int codePage);

} // namespace platform
