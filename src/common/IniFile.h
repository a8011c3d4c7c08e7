#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An ini file with the semantics of the Windows profile functions: section and key names compared
// without regard to case, blanks around names and values ignored, a value in matching quotes
// unquoted, the first of duplicate sections and keys used. Reads go to the file each time; writes
// go to the file at once and change only the one line they write, byte for byte keeping the rest.
// A write replaces the file in one step, so a crash never leaves it half written. A file that
// exists but cannot be read reads as absent, as on Windows, and is never written.
//
// The file is in the system's code page, unless it starts with a UTF-8 byte-order mark.
class IniFile {
public:
    explicit IniFile(const QString& path) : m_path(path) {}
    const QString& path() const { return m_path; }

    // The key's value, or `defaultValue` when the file, section or key is absent.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    QStringList sectionKeys(const QString& section) const;
    // False with a reason when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value,
                     QString* error = nullptr) const;

private:
    struct Parsed;
    Parsed parse() const;
    QString m_path;
};
