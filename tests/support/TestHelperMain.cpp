// A second program for tests that need one, without a window system: "restore <class>" asks a
// running program to restore its window; "first <mutex> [<class>]" runs the single-instance test
// and exits 0 when first; "font <resource>" adds a font resource and exits 0 when it was added.
// On Windows also:
// - "hold <file>" holds the file open without sharing and "mutex <name>" holds the named mutex,
//   each until killed, saying "held" once it does;
// - "record <file> <target>" appends its working folder and the target, tab-separated, to
//   <file>.calls (a shell opener);
// - "exit <code> [<ms>]" exits with the code (a full 32-bit value) after a while;
// - "note <file> <code>" appends a line of its file name, its further arguments and "@" its
//   working folder to <file>, and exits with <code> after 300 ms;
// - "copy <from> <to>" replaces <to> by a copy of <from>;
// - "where <file>" writes its working folder, show state and arguments to <file>, one per line;
// - "stdin <file>" writes its standard input to <file>;
// - "pwd <file>" writes its working folder to <file> after 300 ms;
// - "service <name>" runs as that Windows service until it is stopped;
// - "load <restricted> <dll>" loads the DLL by its name, after the programs' own restriction of
//   where DLLs load from when <restricted> is 1, and exits 1 when it was loaded, else 0;
// - "client <base>" writes its further arguments (one per line), its standard input and the path
//   of its standard output file to <base>.args, .stdin and .stdout, and exits 3;
// - "calls <base> [<first>:<last>=<code>]..." appends its further arguments (one line, blank
//   separated) to <base>-calls.txt and its standard input and a line end to <base>-input.txt,
//   and exits with the code of the rule whose <first> is its first further argument and <last>
//   the file name of its last, else 0 (a client that records its commands and fails as told);
// - "wrap <program> [<first>=<code>]..." exits with the code of the rule whose <first> is its
//   first further argument, else runs <program> with its further arguments and standard handles
//   and exits with its code (a program that fails one command as told);
// - "gated <program> <started folder> <release file>" creates a file named by its process id in
//   <started folder>, waits until <release file> exists, then runs <program> as "wrap" does.
// A copy of it with a file "<program>.mode" beside it takes its mode, and any arguments before its
// own, from there (one per line), so it can stand in for another program.
#include "common/KOACommon.h"
#include "platform/Fonts.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
[[noreturn]] void holdForever() {
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

// Appended in one write, as the shell's ">>" does: copies running side by side do not overwrite
// each other's lines.
bool appendTo(const QString& path, const QByteArray& bytes) {
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                    FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                    written == DWORD(bytes.size());
    CloseHandle(file);
    return ok;
}

// Runs `program` with this program's standard handles; its exit code, or 99.
int runForwarded(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return 99;
    return process.exitCode();
}

SERVICE_STATUS_HANDLE serviceHandle = nullptr;
SERVICE_STATUS serviceStatus{SERVICE_WIN32_OWN_PROCESS, SERVICE_START_PENDING, 0, 0, 0, 0, 0};
HANDLE serviceStopped = nullptr;

void report(DWORD state) {
    serviceStatus.dwCurrentState = state;
    serviceStatus.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(serviceHandle, &serviceStatus);
}

DWORD WINAPI serviceControl(DWORD control, DWORD, void*, void*) {
    if (control == SERVICE_CONTROL_STOP) {
        report(SERVICE_STOP_PENDING);
        SetEvent(serviceStopped);
    }
    return NO_ERROR;
}

void WINAPI serviceMain(DWORD, wchar_t** names) {
    serviceHandle = RegisterServiceCtrlHandlerExW(names[0], serviceControl, nullptr);
    serviceStopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    report(SERVICE_RUNNING);
    WaitForSingleObject(serviceStopped, INFINITE);
    report(SERVICE_STOPPED);
}
#endif

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
#ifdef _WIN32
    QFile mode(QCoreApplication::applicationFilePath() + QStringLiteral(".mode"));
    if (mode.open(QIODevice::ReadOnly)) {
        const QStringList lines =
            QString::fromUtf8(mode.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i)
            args.insert(1 + i, lines.at(i).trimmed());
    }
#endif
    if (args.size() >= 3 && args.at(1) == u"restore")
        return platform::restoreWindowOfClass(args.at(2)) ? 0 : 1;
    if (args.size() >= 3 && args.at(1) == u"font")
        return platform::addFontResource(args.at(2)) ? 0 : 1;
    if (args.size() >= 3 && args.at(1) == u"first")
        return KOAIsFirstInstance(args.at(2), args.value(3)) ? 0 : 1;
#ifdef _WIN32
    if (args.size() >= 3 && args.at(1) == u"hold") {
        const QString path = QDir::toNativeSeparators(args.at(2));
        if (CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr) == INVALID_HANDLE_VALUE)
            return 1;
        holdForever();
    }
    if (args.size() >= 3 && args.at(1) == u"mutex") {
        if (platform::createNamedMutex(args.at(2)) != platform::MutexResult::Created)
            return 1;
        holdForever();
    }
    if (args.size() >= 4 && args.at(1) == u"load") {
        if (args.at(2) == u"1")
            platform::restrictLoading();
        return LoadLibraryW(reinterpret_cast<const wchar_t*>(args.at(3).utf16())) ? 1 : 0;
    }
    if (args.size() >= 2 && args.at(1) == u"exit") {
        QThread::msleep(args.value(3).toULong());
        ExitProcess(args.value(2).toUInt());
    }
    if (args.size() >= 3 && args.at(1) == u"pwd") {
        QThread::msleep(300);
        QFile out(args.at(2));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(QDir::currentPath().toUtf8());
        return 0;
    }
    if (args.size() >= 4 && args.at(1) == u"note") {
        QFile out(args.at(2));
        if (!out.open(QIODevice::Append))
            return 1;
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        out.write((name + u' ' + args.mid(4).join(u' ') + QStringLiteral(" @") +
                   QDir::currentPath() + u'\n')
                      .toUtf8());
        out.close();
        // Long enough for the caller to show that it waits.
        QThread::msleep(300);
        return args.at(3).toInt();
    }
    if (args.size() >= 4 && args.at(1) == u"copy") {
        QFile::remove(args.at(3));
        return QFile::copy(args.at(2), args.at(3)) ? 0 : 1;
    }
    if (args.size() >= 3 && args.at(1) == u"where") {
        STARTUPINFOW startup{};
        GetStartupInfoW(&startup);
        QFile out(args.at(2));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        const QString show = (startup.dwFlags & STARTF_USESHOWWINDOW)
                                 ? QString::number(startup.wShowWindow)
                                 : QStringLiteral("none");
        out.write((QStringList{QDir::currentPath(), show} + args.mid(3)).join(u'\n').toUtf8());
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == u"stdin") {
        QFile in;
        QFile out(args.at(2));
        if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return 1;
        out.write(in.readAll());
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == u"client") {
        const QString base = args.at(2);
        QFile in;
        QFile said(base + QStringLiteral(".args")), input(base + QStringLiteral(".stdin")),
            output(base + QStringLiteral(".stdout"));
        if (!in.open(stdin, QIODevice::ReadOnly) || !said.open(QIODevice::WriteOnly) ||
            !input.open(QIODevice::WriteOnly) || !output.open(QIODevice::WriteOnly))
            return 1;
        said.write((args.mid(3).join(u'\n') + u'\n').toUtf8());
        input.write(in.readAll());
        wchar_t path[MAX_PATH] = {};
        const DWORD n = GetFinalPathNameByHandleW(GetStdHandle(STD_OUTPUT_HANDLE), path, MAX_PATH,
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        QString name = QString::fromWCharArray(path, n < MAX_PATH ? int(n) : 0);
        if (name.startsWith(QStringLiteral("\\\\?\\")))
            name.remove(0, 4);
        output.write((QDir::fromNativeSeparators(name) + u'\n').toUtf8());
        return 3;
    }
    if (args.size() >= 3 && args.at(1) == u"calls") {
        const QString base = args.at(2);
        QStringList rules, called;
        for (const QString& arg : args.mid(3))
            (called.isEmpty() && arg.contains(u'=') && arg.contains(u':') ? rules : called) << arg;
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly) ||
            !appendTo(base + QStringLiteral("-calls.txt"), (called.join(u' ') + u'\n').toUtf8()) ||
            !appendTo(base + QStringLiteral("-input.txt"), in.readAll() + '\n'))
            return 99;
        const QString key =
            called.value(0) + u':' +
            QFileInfo(QDir::fromNativeSeparators(called.value(called.size() - 1))).fileName();
        for (const QString& rule : rules)
            if (rule.section(u'=', 0, 0) == key)
                return rule.section(u'=', 1).toInt();
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == u"wrap") {
        QStringList rules, passed;
        for (const QString& arg : args.mid(3))
            (passed.isEmpty() && arg.contains(u'=') ? rules : passed) << arg;
        for (const QString& rule : rules)
            if (rule.section(u'=', 0, 0) == passed.value(0))
                return rule.section(u'=', 1).toInt();
        return runForwarded(args.at(2), passed);
    }
    if (args.size() >= 5 && args.at(1) == u"gated") {
        QFile started(args.at(3) + u'/' + QString::number(QCoreApplication::applicationPid()));
        if (!started.open(QIODevice::WriteOnly))
            return 99;
        started.close();
        while (!QFileInfo::exists(args.at(4)))
            QThread::msleep(100);
        return runForwarded(args.at(2), args.mid(5));
    }
    if (args.size() >= 3 && args.at(1) == u"service") {
        std::wstring name = args.at(2).toStdWString();
        SERVICE_TABLE_ENTRYW table[] = {{name.data(), serviceMain}, {nullptr, nullptr}};
        return StartServiceCtrlDispatcherW(table) ? 0 : 1;
    }
    if (args.size() >= 4 && args.at(1) == u"record") {
        QFile calls(args.at(2) + QStringLiteral(".calls"));
        if (!calls.open(QIODevice::Append))
            return 1;
        const QString target = args.at(3);
        const bool url = QUrl(target).scheme().size() > 1;
        calls.write((QDir::currentPath() + u'\t' +
                     (url ? target : QDir::fromNativeSeparators(target)) + u'\n')
                        .toUtf8());
        return 0;
    }
#endif
    return 2;
}
