#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// A private folder for one fuzzing process and a file in it that each input rewrites: the parsers
// read files by path, as the programs do. The folder goes when the process ends normally.
class FuzzFile {
public:
    explicit FuzzFile(const char* name);
    const QString& path() const { return m_path; }
    void write(const uint8_t* data, size_t size) const;

private:
    QTemporaryDir m_folder;
    QString m_path;
};
