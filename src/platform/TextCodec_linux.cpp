/*
 * Converts text between UTF-16 and a code page with iconv. Both directions go through convert(),
 * which takes bytes and encoding names, so QString data enters and leaves as little-endian UTF-16
 * bytes. Where iconv stops at input it cannot convert, convert() writes a replacement, steps over
 * that input and goes on. The code page itself comes from an override, or is 932.
 */
#include "platform/Overrides.h"
#include "platform/TextCodec_os.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

QByteArray iconvName(int codePage) {
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    case 20932:
        return "EUC-JP";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

// Converts with iconv, replacing what cannot be converted by `replacement` and going on.
QByteArray convert(const QByteArray& input, const QByteArray& from, const QByteArray& to,
                   const QByteArray& replacement, int unitSize) {
    // Fails for an encoding name iconv does not know, and the result is then empty.
    iconv_t cd = iconv_open(to.constData(), from.constData());
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's failure value
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    out.reserve(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - outLeft));
        if (rc != static_cast<size_t>(-1))
            break;
        // The buffer is full but its content is saved; iconv has moved in and inLeft, so the next
        // round resumes there.
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip one character (a surrogate pair is one).
        size_t skip = std::min<size_t>(static_cast<size_t>(unitSize), inLeft);
        // Little-endian puts the surrogate's high byte second: U+1F600 is 3D D8 00 DE, 0xD8
        // matches, and all four bytes become one replacement.
        if (unitSize == 2 && inLeft >= 4 && (static_cast<unsigned char>(in[1]) & 0xFC) == 0xD8)
            skip = 4;
        in += skip;
        inLeft -= skip;
        QByteArray rep = replacement;
        char* repIn = rep.data();
        size_t repLeft = static_cast<size_t>(rep.size());
        outPtr = buffer;
        outLeft = sizeof(buffer);
        // A descriptor of its own leaves the shift state of cd alone.
        iconv_t rd = iconv_open(to.constData(), "UTF-8");
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        if (rd != reinterpret_cast<iconv_t>(-1)) {
            iconv(rd, &repIn, &repLeft, &outPtr, &outLeft);
            iconv_close(rd);
            out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - outLeft));
        }
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    // A null input makes iconv write what returns a stateful encoding to its initial state.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - outLeft));
    iconv_close(cd);
    return out;
}

} // namespace

int os::ansiCodePage() {
    bool ok = false;
    const int value = overrideValue(Override::CodePage).toInt(&ok);
    return ok && value > 0 ? value : 932;
}

QByteArray os::wideCharToMultiByte(const QString& text, int codePage) {
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert(utf16, "UTF-16LE", iconvName(codePage), "?", 2);
}

QString os::multiByteToWideChar(const QByteArray& bytes, int codePage) {
    const QByteArray utf16 = convert(bytes, iconvName(codePage), "UTF-16LE", "\xE3\x83\xBB", 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()),
                              utf16.size() / 2);
}

} // namespace platform
