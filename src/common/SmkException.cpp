/*
 * Answers three questions about a caught exception: its type name, the unit it belongs to and its
 * message. An SmkException gives the values it was built with; for other exceptions the names are
 * cut from the demangled C++ type. systemErrorText joins type name and message into the error box
 * text.
 */
#include "common/SmkException.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

SmkException::SmkException(const QString& typeName, const QString& message, const QString& unitName)
    : std::runtime_error(message.toStdString()), m_typeName(typeName), m_unitName(unitName),
      m_message(message) {}

namespace {

QString demangledName(const std::exception& e) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it. On failure the raw
    // type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : typeid(e).name());
}

} // namespace

QString exceptionTypeName(const std::exception& e) {
    if (const auto* own = dynamic_cast<const SmkException*>(&e))
        return own->typeName();
    const QString full = demangledName(e);
    // "std::out_of_range" gives "out_of_range" here and "std" in exceptionUnitName.
    const qsizetype cut = full.lastIndexOf(QStringLiteral("::"));
    return cut < 0 ? full : full.mid(cut + 2);
}

QString exceptionUnitName(const std::exception& e) {
    if (const auto* own = dynamic_cast<const SmkException*>(&e))
        return own->unitName();
    const QString full = demangledName(e);
    const qsizetype cut = full.lastIndexOf(QStringLiteral("::"));
    return cut < 0 ? QString() : full.left(cut);
}

QString exceptionMessage(const std::exception& e) {
    if (const auto* own = dynamic_cast<const SmkException*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

QString systemErrorText(const std::exception& e) {
    return QStringLiteral("システムエラー発生\r\n\r\n") + exceptionTypeName(e) +
           QStringLiteral("\r\n") + exceptionMessage(e);
}
