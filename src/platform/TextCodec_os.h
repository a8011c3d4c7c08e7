#pragma once

#include <QByteArray>
#include <QString>

// Internal to the platform layer: the operating system's conversions for TextCodec
// (TextCodec_linux.cpp, TextCodec_windows.cpp), for code pages other than UTF-8. What does not
// convert becomes "?" (to a code page) or "・" (from one), and the conversion goes on.
namespace platform::os {

int ansiCodePage();

QByteArray wideCharToMultiByte(const QString& text, int codePage);
QString multiByteToWideChar(const QByteArray& bytes, int codePage);

} // namespace platform::os
