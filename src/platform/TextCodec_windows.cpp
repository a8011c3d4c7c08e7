#include "platform/TextCodec_os.h"

#include <windows.h>

namespace platform {

int os::ansiCodePage() {
    return int(GetACP());
}

QByteArray os::wideCharToMultiByte(const QString& text, int codePage) {
    if (text.isEmpty())
        return {};
    // UTF-16 is no multi-byte code page to Windows.
    if (codePage == 1200)
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // A character beyond the BMP is one character: one "?" whatever the code page makes of it.
    QString units = text;
    for (qsizetype i = 0; i + 1 < units.size(); ++i) {
        // U+FFFF is in no code page.
        if (units.at(i).isHighSurrogate() && units.at(i + 1).isLowSurrogate())
            units.replace(i, 2, QStringLiteral("\uFFFF"));
    }
    const auto* in = reinterpret_cast<const wchar_t*>(units.utf16());
    // UTF-7 takes no replacement character.
    const bool takesDefault = codePage != 65000;
    const int size = WideCharToMultiByte(UINT(codePage), 0, in, int(units.size()), nullptr, 0,
                                         takesDefault ? "?" : nullptr, nullptr);
    QByteArray out(size, Qt::Uninitialized);
    WideCharToMultiByte(UINT(codePage), 0, in, int(units.size()), out.data(), size,
                        takesDefault ? "?" : nullptr, nullptr);
    return out;
}

QString os::multiByteToWideChar(const QByteArray& bytes, int codePage) {
    if (bytes.isEmpty())
        return {};
    if (codePage == 1200)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    const int size =
        MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString out(size, Qt::Uninitialized);
    MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t*>(out.data()), size);
    return out;
}

} // namespace platform
