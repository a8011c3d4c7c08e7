/*
 * Converts between QString and bytes in a numbered code page. Qt handles UTF-8 (65001) itself and
 * other pages go to the operating system's part; the ANSI functions look up the current page on
 * each call.
 */
#include "platform/TextCodec.h"

#include "platform/TextCodec_os.h"

#include <QStringDecoder>

namespace platform {

int ansiCodePage() {
    return os::ansiCodePage();
}

QByteArray encodeCodePage(const QString& text, int codePage) {
    if (codePage == 65001)
        return text.toUtf8();
    return os::wideCharToMultiByte(text, codePage);
}

QString decodeCodePage(const QByteArray& bytes, int codePage) {
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    return os::multiByteToWideChar(bytes, codePage);
}

QByteArray toAnsi(const QString& text) {
    return encodeCodePage(text, ansiCodePage());
}

QString fromAnsi(const QByteArray& bytes) {
    return decodeCodePage(bytes, ansiCodePage());
}

QString decodeText(const QByteArray& bytes) {
    // Without a byte-order mark there is no encoding here, so even UTF-8 text is read in the ANSI
    // code page.
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding)
        return fromAnsi(bytes);
    QString text = QStringDecoder(*encoding).decode(bytes);
    // Removes one leading mark if the decoder left it in the text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace platform
