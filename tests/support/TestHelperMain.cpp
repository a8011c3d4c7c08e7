// A second program for tests that need one, without a window system, and the stand-in for any
// program a test needs: "<mode> <arguments>...", where the modes are:
// - "restore <class>" asks a running program to restore its window;
// - "first <mutex> [<class>]" runs the single-instance test and exits 0 when first;
// - "font <resource>" adds a font resource and exits 0 when it was added;
// - "hold <file>" holds the file the way a running program does and "mutex <name>" holds the
//   named mutex, each until killed, saying "held" once it does;
// - "record <file> <target>" appends its working folder and the target, tab-separated, to
//   <file>.calls (a desktop's opener);
// - "exit <code> [<ms>]" exits with the code (on Windows a full 32-bit value) after a while;
// - "note <file> <code>" appends a line of its file name, its further arguments and "@" its
//   working folder to <file>, and exits with <code> after 300 ms;
// - "copy <from> <to>" replaces <to> by a copy of <from>;
// - "where <file>" writes its working folder, show state and further arguments to <file>, one
//   per line;
// - "stdin <file>" writes its standard input to <file>;
// - "pwd <file>" writes its working folder to <file> after 300 ms;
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
//   <started folder>, waits until <release file> exists, then runs <program> as "wrap" does;
// - "answer <folder>" writes the file of <folder> named by its first further argument to its
//   standard output when there is one; else it appends its further arguments (one line) to
//   <folder>/calls and fails with the text of <folder>/fail on its standard error when that file
//   exists (a system tool that answers queries and records commands);
// and those of its system's part (TestHelper_linux.cpp, TestHelper_windows.cpp).
// A copy of it with a file "<program>.mode" beside it takes its mode, and any arguments before its
// own, from there (one per line), so it can stand in for another program.
#include "TestHelper.h"
#include "common/KOACommon.h"
#include "platform/Fonts.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdio>

namespace {

using helper::Mode;

[[noreturn]] void holdForever() {
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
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

QByteArray standardInput() {
    QFile in;
    return in.open(stdin, QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

int restore(const QStringList& a) {
    return platform::restoreWindowOfClass(a.at(0)) ? 0 : 1;
}

int font(const QStringList& a) {
    return platform::addFontResource(a.at(0)) ? 0 : 1;
}

int first(const QStringList& a) {
    return KOAIsFirstInstance(a.at(0), a.value(1)) ? 0 : 1;
}

int hold(const QStringList& a) {
    if (!helper::holdFile(a.at(0)))
        return 1;
    holdForever();
}

int mutex(const QStringList& a) {
    if (platform::createNamedMutex(a.at(0)) != platform::MutexResult::Created)
        return 1;
    holdForever();
}

int exitWith(const QStringList& a) {
    QThread::msleep(a.value(1).toULong());
    helper::exitWith(a.value(0).toUInt());
}

int pwd(const QStringList& a) {
    QThread::msleep(300);
    return writeFile(a.at(0), QDir::currentPath().toUtf8()) ? 0 : 1;
}

int note(const QStringList& a) {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!helper::appendTo(a.at(0), (name + u' ' + a.mid(2).join(u' ') + QStringLiteral(" @") +
                                    QDir::currentPath() + u'\n')
                                       .toUtf8()))
        return 1;
    // Long enough for the caller to show that it waits.
    QThread::msleep(300);
    return a.at(1).toInt();
}

int copy(const QStringList& a) {
    QFile::remove(a.at(1));
    return QFile::copy(a.at(0), a.at(1)) ? 0 : 1;
}

int where(const QStringList& a) {
    const QStringList lines = QStringList{QDir::currentPath(), helper::showState()} + a.mid(1);
    return writeFile(a.at(0), lines.join(u'\n').toUtf8()) ? 0 : 1;
}

int input(const QStringList& a) {
    return writeFile(a.at(0), standardInput()) ? 0 : 1;
}

int client(const QStringList& a) {
    const QString& base = a.at(0);
    const bool written =
        writeFile(base + QStringLiteral(".args"), (a.mid(1).join(u'\n') + u'\n').toUtf8()) &&
        writeFile(base + QStringLiteral(".stdin"), standardInput()) &&
        writeFile(base + QStringLiteral(".stdout"),
                  (helper::standardOutputPath() + u'\n').toUtf8());
    return written ? 3 : 1;
}

int calls(const QStringList& a) {
    const QString& base = a.at(0);
    QStringList rules, called;
    for (const QString& arg : a.mid(1))
        (called.isEmpty() && arg.contains(u'=') && arg.contains(u':') ? rules : called) << arg;
    if (!helper::appendTo(base + QStringLiteral("-calls.txt"),
                          (called.join(u' ') + u'\n').toUtf8()) ||
        !helper::appendTo(base + QStringLiteral("-input.txt"), standardInput() + '\n'))
        return 99;
    const QString key =
        called.value(0) + u':' +
        QFileInfo(QDir::fromNativeSeparators(called.value(called.size() - 1))).fileName();
    for (const QString& rule : rules)
        if (rule.section(u'=', 0, 0) == key)
            return rule.section(u'=', 1).toInt();
    return 0;
}

int wrap(const QStringList& a) {
    QStringList rules, passed;
    for (const QString& arg : a.mid(1))
        (passed.isEmpty() && arg.contains(u'=') ? rules : passed) << arg;
    for (const QString& rule : rules)
        if (rule.section(u'=', 0, 0) == passed.value(0))
            return rule.section(u'=', 1).toInt();
    return runForwarded(a.at(0), passed);
}

int gated(const QStringList& a) {
    if (!writeFile(a.at(1) + u'/' + QString::number(QCoreApplication::applicationPid()), {}))
        return 99;
    while (!QFileInfo::exists(a.at(2)))
        QThread::msleep(100);
    return runForwarded(a.at(0), a.mid(3));
}

int record(const QStringList& a) {
    const QString& target = a.at(1);
    const bool url = QUrl(target).scheme().size() > 1;
    return helper::appendTo(a.at(0) + QStringLiteral(".calls"),
                            (QDir::currentPath() + u'\t' +
                             (url ? target : QDir::fromNativeSeparators(target)) + u'\n')
                                .toUtf8())
               ? 0
               : 1;
}

int answer(const QStringList& a) {
    const QDir folder(a.at(0));
    const QString answered = a.value(1);
    if (!answered.isEmpty() && QFileInfo(folder.filePath(answered)).isFile()) {
        QFile in(folder.filePath(answered)), out;
        return in.open(QIODevice::ReadOnly) && out.open(stdout, QIODevice::WriteOnly) &&
                       out.write(in.readAll()) >= 0
                   ? 0
                   : 1;
    }
    if (!helper::appendTo(folder.filePath(QStringLiteral("calls")),
                          (a.mid(1).join(u' ') + u'\n').toUtf8()))
        return 99;
    QFile fail(folder.filePath(QStringLiteral("fail"))), err;
    if (!fail.open(QIODevice::ReadOnly))
        return 0;
    if (err.open(stderr, QIODevice::WriteOnly))
        err.write(fail.readAll());
    return 1;
}

const Mode modes[] = {
    {"restore", 1, restore}, {"font", 1, font},     {"first", 1, first}, {"hold", 1, hold},
    {"mutex", 1, mutex},     {"exit", 0, exitWith}, {"pwd", 1, pwd},     {"note", 2, note},
    {"copy", 2, copy},       {"where", 1, where},   {"stdin", 1, input}, {"client", 1, client},
    {"calls", 1, calls},     {"wrap", 1, wrap},     {"gated", 3, gated}, {"record", 2, record},
    {"answer", 1, answer},
};

const Mode* findMode(const QString& name) {
    for (const Mode& mode : modes)
        if (name == QLatin1String(mode.name))
            return &mode;
    for (const Mode* mode = helper::systemModes; mode->name; ++mode)
        if (name == QLatin1String(mode->name))
            return mode;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QFile modeFile(QCoreApplication::applicationFilePath() + QStringLiteral(".mode"));
    if (modeFile.open(QIODevice::ReadOnly)) {
        const QStringList lines =
            QString::fromUtf8(modeFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i)
            args.insert(1 + i, lines.at(i).trimmed());
    }
    const Mode* mode = findMode(args.value(1));
    if (!mode || args.size() < 2 + mode->arguments)
        return 2;
    return mode->run(args.mid(2));
}
