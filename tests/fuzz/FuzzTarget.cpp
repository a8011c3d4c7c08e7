/*
 * Gives a fuzz target a file on disk for code that reads by path. The constructor fixes the path
 * once, and each write replaces the whole content; if either fails the process aborts.
 */
#include "FuzzTarget.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

FuzzFile::FuzzFile(const char* name) {
    if (!m_folder.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(m_folder.errorString()));
        std::abort();
    }
    m_path = m_folder.filePath(QString::fromUtf8(name));
}

void FuzzFile::write(const uint8_t* data, size_t size) const {
    QFile file(m_path);
    const auto length = static_cast<qint64>(size);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), length) != length) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(m_path));
        std::abort();
    }
}
