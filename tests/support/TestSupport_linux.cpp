/*
 * Does the system-specific part of the test support with links, the PATH and /proc. A world's
 * drive is a plain folder inside its temporary directory here, so a server can be linked into it
 * and the two system hooks have nothing to do. The opener is replaced by a helper named xdg-open
 * in a folder put ahead of the others on the PATH, which stays changed until the OpenerStandIn is
 * destroyed.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

void TestWorld::setUpSystem() {}

void TestWorld::tearDownSystem() {}

void TestWorld::installServer(const QString& fixtureDriveRoot) const {
    QDir().mkpath(drive() + QStringLiteral("/Program Files"));
    QFile::link(fixtureDriveRoot + QStringLiteral("/C/Program Files/MariaDB 10.4"),
                drive() + QStringLiteral("/Program Files/MariaDB 10.4"));
}

bool makeLink(const QString& target, const QString& link) {
    return QFile::link(target, link);
}

bool isOwnerOnly(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A mode of 0600 passes and 0640 fails on the group's read bit; a file that does not exist
    // fails too.
    return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
}

void installBuiltProgram(const QString& program, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    // A hard link cannot cross file systems; the program is copied then.
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::copy(program, path);
}

QString linuxProgram(const QString& linuxPath) {
    return linuxPath;
}

// The test helper as xdg-open, first on the PATH.
OpenerStandIn::OpenerStandIn(const QString& folder)
    : m_folder(folder), m_savedPath(qgetenv("PATH")) {
    const QString opener = folder + QStringLiteral("/xdg-open");
    // The first line of the mode is what the helper does, the second the path it records under;
    // calls() reads that path with ".calls" added.
    writeStandIn(opener, QStringLiteral("record\n") + opener);
    qputenv("PATH", QFile::encodeName(folder) + ':' + m_savedPath);
}

void OpenerStandIn::removeOpener() {
    qputenv("PATH", QFile::encodeName(m_folder + QStringLiteral("/nothing")));
}

OpenerStandIn::~OpenerStandIn() {
    qputenv("PATH", m_savedPath);
}

// Opened without O_CLOEXEC, so that a child process started meanwhile can inherit the descriptor.
InheritableFile::InheritableFile(const QString& path)
    : m_handle(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600)) {}

void InheritableFile::close() {
    if (m_handle != -1)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

bool isOpenElsewhere(const QString& path) {
    // The links in /proc show resolved paths, so this one must be resolved before it is compared.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString own = QString::number(QCoreApplication::applicationPid());
    const auto processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : processes) {
        if (pid == own || !pid.front().isDigit())
            continue;
        const QDir fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"));
        const auto entries = fds.entryInfoList(QDir::AllEntries | QDir::System);
        for (const QFileInfo& fd : entries)
            if (fd.symLinkTarget() == file)
                return true;
    }
    return false;
}
