#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// The failures our routines raise and catch. Each carries the type name and the name of the module
// defining it, which log entries and error boxes show.
class SmkException : public std::runtime_error {
public:
    SmkException(const QString& typeName, const QString& message,
                 const QString& unitName = QStringLiteral("SysUtils"));
    QString typeName() const { return m_typeName; }
    QString unitName() const { return m_unitName; }
    QString message() const { return m_message; }

private:
    QString m_typeName;
    QString m_unitName;
    QString m_message;
};

// Raised for operating-system failures (file copy, process start).
inline SmkException osError(const QString& message) {
    return SmkException(QStringLiteral("EOSError"), message);
}
// Raised when a text cannot be converted to a number or date.
inline SmkException convertError(const QString& message) {
    return SmkException(QStringLiteral("EConvertError"), message);
}

// The type name, defining module and message of any caught exception.
QString exceptionTypeName(const std::exception& e);
QString exceptionUnitName(const std::exception& e);
QString exceptionMessage(const std::exception& e);

// "システムエラー発生\r\n\r\n" + type name + "\r\n" + message: the text of every error box that
// reports a caught exception.
QString systemErrorText(const std::exception& e);
