#include "PlatformFixtures.h"
#include "platform/Files.h"
#include "platform/Overrides.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

using namespace platform;

namespace {

#ifdef _WIN32
// A constant rather than a macro lets tests use an ordinary if, so both branches are compiled on
// both systems.
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

// The systems a row of a table runs on.
enum class On { Both, Linux, Windows };
// Both passes at once; otherwise two truth values are compared. On Linux, On::Linux gives false ==
// false and runs, while On::Windows gives true == false and is skipped.
bool runsHere(On on) {
    return on == On::Both || (on == On::Windows) == onWindows;
}

} // namespace

TEST_F(ProcessTest, MissingProgramGivesMinusOne) {
    ProcessRequest request;
    request.arguments = {QStringLiteral("C:\\nothing\\here.exe")};
    EXPECT_EQ(runProcess(request), -1);
    // With no command line set either, an empty list names no program at all, and this too is
    // reported as -1 rather than as a success.
    request.arguments = {};
    EXPECT_EQ(runProcess(request), -1);
}

// The table checks how a child's end becomes runProcess's return value; the second part checks
// that the caller gets its callback while it waits.
TEST_F(ProcessTest, WaitsAndReturnsExitCodesAndTheCallerKeepsPainting) {
    struct {
        QStringList mode;
        int expected;
        // Rows need this because Linux keeps only the low eight bits of an exit status: 999 would
        // come back there as 999 & 0xff = 231. Windows keeps all 32 bits, and 4294967295 read as a
        // signed int is -1, the same value a failed start gives. The kill row expects 128 + 9 =
        // 137.
        On on;
    } cases[] = {
        {{QStringLiteral("exit"), QStringLiteral("0")}, 0, On::Both},
        {{QStringLiteral("exit"), QStringLiteral("7")}, 7, On::Both},
        {{QStringLiteral("exit"), QStringLiteral("101")}, 101, On::Both},
        // Full Windows values.
        {{QStringLiteral("exit"), QStringLiteral("999")}, 999, On::Windows},
        {{QStringLiteral("exit"), QStringLiteral("4294967295")}, -1, On::Windows},
        // A signal's number after 128, as the shell gives it.
        {{QStringLiteral("kill")}, 128 + 9, On::Linux},
    };
    for (const auto& c : cases) {
        if (!runsHere(c.on))
            continue;
        ProcessRequest request;
        // The first element names the program and the rest are its arguments, so the helper's mode
        // always follows its path.
        request.arguments = QStringList{helper} + c.mode;
        EXPECT_EQ(runProcess(request), c.expected) << c.mode.join(u' ').toStdString();
    }
    int pumps = 0;
    ProcessRequest request;
    request.arguments = {helper, QStringLiteral("exit"), QStringLiteral("7"),
                         QStringLiteral("400")};
    // The counter is captured by reference, which is sound because runProcess returns only after
    // the child has ended.
    request.pumpEvents = [&] { ++pumps; };
    EXPECT_EQ(runProcess(request), 7);
    // Only a lower bound is checked, since the exact number of calls depends on timing.
    EXPECT_GE(pumps, 2); // the caller's windows were served while it ran
}

// The helper's "where" mode writes one line each for its working folder and its show state, then
// its arguments, so one run checks all three.
TEST_F(ProcessTest, RunsInTheWorkingFolderWithTheShowStateAndArguments) {
    // The folder has to exist before the start. It is made through its real path and later named
    // as C:\work dir\.
    QDir().mkpath(world.drive() + QStringLiteral("/work dir"));
    const QString out = world.root() + QStringLiteral("/where.txt");
    ProcessRequest request;
    // Each argument covers one quoting case: a blank, embedded quotes, and a final backslash
    // without a blank, which must not be doubled.
    request.arguments = {helper, QStringLiteral("where"), out, QStringLiteral("a b"),
                         QStringLiteral("say \"hi\""), QStringLiteral("end\\"),
                         // Quoted for its blank: the backslashes before the closing quote double.
                         QStringLiteral("C:\\clinic home\\")};
    request.workingFolder = QStringLiteral("C:\\work dir\\");
    request.showState = SwHide;
    ASSERT_EQ(runProcess(request), 0);
    // value() gives an empty string when the list is too short, so a truncated output fails the
    // comparisons below instead of stopping the program.
    const QStringList lines = QString::fromUtf8(readBytes(out)).split(u'\n');
    // Canonical paths are compared because the test's root may itself lie behind a link, and the
    // child reports the folder in its own spelling.
    EXPECT_EQ(QDir(lines.value(0)).canonicalPath(),
              QDir(world.drive() + QStringLiteral("/work dir")).canonicalPath());
    EXPECT_EQ(lines.value(1), QStringLiteral("0"));
    // The rest is compared as a whole list, so an argument that was split, merged or dropped shows
    // up as well as one with changed characters.
    EXPECT_EQ(lines.mid(2),
              (QStringList{QStringLiteral("a b"), QStringLiteral("say \"hi\""),
                           QStringLiteral("end\\"), QStringLiteral("C:\\clinic home\\")}));
}

TEST_F(ProcessTest, StandardInputDataAndFiles) {
    const QString out = world.root() + QStringLiteral("/in.txt");
    ProcessRequest request;
    request.arguments = {helper, QStringLiteral("stdin"), out};
    // The data spans two lines and ends in a line break, so a change to either would show in the
    // copy the helper writes.
    request.standardInputData = QByteArray("koamurakai\nsecret\n");
    ASSERT_EQ(runProcess(request), 0);
    EXPECT_EQ(readBytes(out), QByteArray("koamurakai\nsecret\n"));

    // The same request is used again, so the data is cleared to leave the file as the only source
    // of input.
    request.standardInputData = QByteArray();
    writeBytes(world.root() + QStringLiteral("/source.txt"), "from a file");
    request.standardInputFile = world.root() + QStringLiteral("/source.txt");
    ASSERT_EQ(runProcess(request), 0);
    // The output file still held the first run's text, so this also shows that the second run
    // replaced it.
    EXPECT_EQ(readBytes(out), QByteArray("from a file"));
}

// The test opens a file in an inheritable way, starts a child and then asks whether anyone still
// holds it. A handle that leaked into the child would keep the file open after the test has closed
// its own.
TEST_F(ProcessTest, AChildInheritsItsStandardHandlesAndNothingElse) {
    const QString held = world.root() + QStringLiteral("/held.txt");
    const QString out = world.root() + QStringLiteral("/out.txt");
    InheritableFile file(held);
    ASSERT_TRUE(file.isOpen());
    ProcessRequest request;
    request.arguments = {helper, QStringLiteral("exit"), QStringLiteral("0"),
                         QStringLiteral("600")};
    request.standardOutputFile = out;
    // Empty until the callback has run, which tells a check that never happened from one that
    // found both files closed.
    std::optional<std::pair<bool, bool>> whileRunning; // its standard output, the held file
    request.pumpEvents = [&] {
        // Only the first call measures. A later one could come when the child is about to end and
        // has let go of its output.
        if (whileRunning)
            return;
        // Closed before the check, so that an open handle found on this file cannot be the test's
        // own.
        file.close();
        whileRunning = {isOpenElsewhere(out), isOpenElsewhere(held)};
    };
    EXPECT_EQ(runProcess(request), 0);
    ASSERT_TRUE(whileRunning);
    // This is the control: the check does find a handle the child was meant to have, which gives
    // the negative answer for the held file its meaning.
    EXPECT_TRUE(whileRunning->first);
    EXPECT_FALSE(whileRunning->second);
}

TEST_F(ProcessTest, WithoutWaitingReturnsZeroAtOnceEvenWhenTheChildFails) {
    const QString out = world.root() + QStringLiteral("/later.txt");
    ProcessRequest request;
    request.arguments = {helper, QStringLiteral("note"), out, QStringLiteral("3")};
    request.workingFolder = QStringLiteral("C:\\");
    // Without waiting, the result only says that the program was started, so the helper's own exit
    // code cannot appear in it.
    request.wait = false;
    EXPECT_EQ(runProcess(request), 0);
    // The file may appear after the call has returned, so it is polled for, up to ten seconds. It
    // also proves that the child really ran.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(out); }, 10000));
}

// Programs with distinct tags are placed in the folders a search could look in, and each command
// line is then judged by the tag that answers. The tag shows which file was started, and the text
// after it shows where the program's name ended and its arguments began.
TEST_F(ProcessTest, FindsTheProgramAsWindowsDoes) {
    const QString out = world.root() + QStringLiteral("/out.txt");
    // Each program writes its tag and arguments.
    const auto program = [&](const QString& path, const char* tag) {
        writeStandIn(
            path, QStringList{QStringLiteral("where"), out, QString::fromLatin1(tag)}.join(u'\n'));
    };
    const QString c = world.drive();
    const QString programFolder = world.root() + QStringLiteral("/program");
    const QString current = world.root() + QStringLiteral("/current");
    const QString onPath = world.root() + QStringLiteral("/path bin");
    program(c + QStringLiteral("/Program Files/x/prog.exe"), "blank");
    QDir().mkpath(c + QStringLiteral("/Apps")); // a prefix that is a folder is passed over
    program(c + QStringLiteral("/Apps Two/run.exe"), "apps");
    program(current + QStringLiteral("/sub/rel.exe"), "relative");
    program(programFolder + QStringLiteral("/inapp.exe"), "app-folder");
    // Never started from there, where anybody may have put one.
    program(current + QStringLiteral("/incwd.exe"), "current");
    program(onPath + QStringLiteral("/onpath.exe"), "path");
    // The same name in two folders settles the order: both.exe must come from the program's
    // folder. both2.exe exists in the current folder and on the PATH, and the PATH's copy must be
    // the one started.
    program(programFolder + QStringLiteral("/both.exe"), "app-first");
    program(current + QStringLiteral("/both.exe"), "current-second");
    program(current + QStringLiteral("/both2.exe"), "current");
    program(onPath + QStringLiteral("/both2.exe"), "path");
    program(onPath + QStringLiteral("/plain"), "no-extension");

    // Current folder and PATH are shared by the whole test program, so they are saved here and
    // restored after the last start.
    const QString savedCurrent = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QDir::setCurrent(current);
    // Put in front of the old value, so that the test's folder is searched first and programs on
    // the old PATH can still be found.
    qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(onPath)) +
                        QDir::listSeparator().toLatin1() + savedPath);
    struct {
        // Without quotes, the name may end at any blank. For C:\Program Files\x\prog /a,
        // C:\Program finds nothing, and the longer C:\Program Files\x\prog matches once .exe is
        // added, leaving /a as the argument. Quotes fix the end of the name, so "C:\Apps" is not
        // extended to C:\Apps Two. A name with a folder in it, such as sub\rel.exe, is looked up
        // from the current folder, whereas the bare name incwd is not found there.
        const char* line;
        const char* output; // nullptr: not started
        On on;
    } cases[] = {
        {"C:\\Program Files\\x\\prog.exe /a", "blank|/a|", On::Both},
        {"C:\\Program Files\\x\\prog /a \"b c\"", "blank|/a|b c|", On::Linux},
        {"\"C:\\Program Files\\x\\prog.exe\" /a", "blank|/a|", On::Linux},
        {"\"C:\\Program Files\\x\\prog\" x", "blank|x|", On::Both},
        {"C:\\Program Files\\x\\prog.exe", "blank|", On::Linux},
        {"C:\\Apps Two\\run.exe /r", "apps|/r|", On::Linux},
        {"sub\\rel.exe 1", "relative|1|", On::Linux},
        {"inapp.exe", "app-folder|", On::Linux},
        {"incwd x", nullptr, On::Both},
        {"\"onpath.exe\" y", "path|y|", On::Linux},
        {"both.exe", "app-first|", On::Linux},
        {"both2", "path|", On::Linux},
        {"plain z", "no-extension|z|", On::Linux},
        {"C:\\Program Files\\x\\none.exe /a", nullptr, On::Both},
        {"\"C:\\Apps\" /a", nullptr, On::Linux},
        {"nosuch.exe", nullptr, On::Linux},
        {"", nullptr, On::Linux},
    };
    // What the program wrote after its working folder and show state.
    const auto written = [&] {
        // Each item ends in a bar, so "blank|" means no arguments and an empty argument would show
        // as an extra bar.
        return QString::fromUtf8(readBytes(out)).split(u'\n').mid(2).join(u'|') + u'|';
    };
    for (const auto& t : cases) {
        if (!runsHere(t.on))
            continue;
        // Output left by an earlier row would otherwise pass for this one's, and the rows that
        // start nothing check that the file is absent.
        QFile::remove(out);
        ProcessRequest request;
        request.commandLine = QString::fromUtf8(t.line);
        request.workingFolder = QStringLiteral("C:\\"); // relative names are the caller's
        const int code = runProcess(request);
        if (t.output) {
            EXPECT_EQ(code, 0) << t.line;
            EXPECT_EQ(written(), QString::fromUtf8(t.output)) << t.line;
        } else {
            // A program that is not found must both report -1 and leave no output, which rules out
            // some other program having been started in its place.
            EXPECT_EQ(code, -1) << t.line;
            EXPECT_FALSE(QFile::exists(out)) << t.line;
        }
    }
    if (!onWindows) {
        // An argument vector's program is found the same way.
        ProcessRequest request;
        // Here the argument boundaries are given already: "a b" must arrive as one argument, and
        // .exe is still added to the name.
        request.arguments = {QStringLiteral("C:\\Program Files\\x\\prog"), QStringLiteral("a b")};
        EXPECT_EQ(runProcess(request), 0);
        EXPECT_EQ(written(), QStringLiteral("blank|a b|"));
    }
    qputenv("PATH", savedPath);
    QDir::setCurrent(savedCurrent);
}

// Programs are started directly with the given parameters and folder, while documents and URLs go
// to the opener. The opener's record shows which of the two ways was taken.
TEST_F(ProcessTest, ShellOpenStartsProgramsAndHandsEverythingElseToTheOpener) {
    OpenerStandIn opener(world.root() + QStringLiteral("/opener"));
    const QString folder = world.drive() + QStringLiteral("/Program Files/a b");
    const QString out = world.root() + QStringLiteral("/where.txt");
    writeStandIn(folder + QStringLiteral("/prog.exe"), QStringLiteral("where\n") + out);
    writeBytes(folder + QStringLiteral("/manual.pdf"), "");
    EXPECT_TRUE(shellOpen(QStringLiteral("C:\\Program Files\\a b\\prog.exe"),
                          QStringLiteral("101 \"x y\""), QStringLiteral("C:\\Program Files\\a b")));
    // shellOpen does not wait for the program. Waiting for the last argument rather than for the
    // file itself avoids reading output that is only half written.
    ASSERT_TRUE(waitFor([&] { return readBytes(out).endsWith("x y"); }, 10000))
        << readBytes(out).constData();
    const QStringList lines = QString::fromUtf8(readBytes(out)).split(u'\n');
    EXPECT_EQ(lines.value(0), folder);
    // The parameters come as one string and are split outside quotes: 101 "x y" gives two
    // arguments, not three.
    EXPECT_EQ(lines.mid(2), (QStringList{QStringLiteral("101"), QStringLiteral("x y")}));

    EXPECT_TRUE(shellOpen(QStringLiteral("C:\\Program Files\\a b\\manual.pdf"), QString(),
                          QStringLiteral("C:\\Program Files\\a b")));
    // The document is the opener's first entry, so starting prog.exe did not go through it.
    EXPECT_EQ(opener.opened(1), QStringList{folder + QStringLiteral("/manual.pdf")});
    // A URL gets no working folder, whatever the caller gave.
    EXPECT_TRUE(shellOpen(QStringLiteral("https://example.jp/a?b#c"), QString(),
                          onWindows ? QString() : QStringLiteral("https:\\")));
    EXPECT_EQ(opener.opened(2).value(1), QStringLiteral("https://example.jp/a?b#c"));
    if (!onWindows) {
        // The document is opened in its given folder, but the URL in the caller's current one,
        // although "https:\\" was passed for it.
        EXPECT_EQ(opener.folders(), (QStringList{folder, QDir::currentPath()}));
    }

    QString cause;
    // A document that does not exist is refused, and the cause is filled in for the caller to
    // show.
    EXPECT_FALSE(shellOpen(QStringLiteral("C:\\gone\\manual.pdf"), QString(),
                           QStringLiteral("C:\\gone"), &cause));
    EXPECT_FALSE(cause.isEmpty());
    if (!onWindows) {
        EXPECT_TRUE(cause.contains(QStringLiteral("No such file or directory")))
            << cause.toStdString();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(world.root() + QStringLiteral("/nothing")));
        EXPECT_FALSE(
            shellOpen(QStringLiteral("https://example.jp/"), QString(), QString(), &cause));
        // Restored before the next check, so that nothing later runs with the broken PATH.
        qputenv("PATH", path);
        EXPECT_EQ(cause, QStringLiteral("xdg-open is not on the PATH"));
    }
    // Still two entries: neither of the failed calls reached the opener.
    EXPECT_EQ(opener.opened().size(), 2);
}

TEST_F(ProcessTest, RunningProcesses) {
    EXPECT_TRUE(isProcessRunning(QCoreApplication::applicationPid()));
    QProcess child;
    child.start(helper, {QStringLiteral("exit"), QStringLiteral("0")});
    // Waiting also collects the child's exit status; on Linux an ended child keeps its process id
    // until that is done.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(isProcessRunning(child.processId()));
    // Zero needs an answer of its own: on Linux, signalling process id 0 addresses the caller's
    // own process group, which always exists.
    EXPECT_FALSE(isProcessRunning(0));
    // Another user's process (pid 1) runs too.
    if (!onWindows) {
        // Probing such a process can fail for lack of permission, which still means that it
        // exists.
        EXPECT_TRUE(isProcessRunning(1));
    }
}

TEST(TextCodec, Cp932RoundTripsMicrosoftExtensions) {
    // Drops any code page set by an earlier test, so that the default is what gets checked.
    platform::clearOverrideForTests(platform::Override::CodePage);
    EXPECT_EQ(ansiCodePage(), 932);
    // Plain Shift_JIS lacks several of these: the circled digit, the Roman numeral, ㈱ and the
    // variant kanji 髙 and 﨑 are vendor extensions. The half-width kana take one byte each.
    const QString text = QStringLiteral("お知らせ①～髙﨑Ⅹ㈱ｶﾅ");
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(bytes.left(2), QByteArray("\x82\xA8"));
    EXPECT_TRUE(bytes.contains("\x87\x40")); // ① in the NEC row 13
    EXPECT_TRUE(bytes.contains("\x81\x60")); // ～ as Windows maps it
    // A strict JIS table reads 81 60 as the wave dash, a different character from the full-width
    // tilde, and this comparison would then fail.
    EXPECT_EQ(fromAnsi(bytes), text);
}

TEST(TextCodec, UnconvertibleCharactersBecomeReplacements) {
    // The emoji is two UTF-16 units in a QString but must give a single question mark.
    EXPECT_EQ(encodeCodePage(QStringLiteral("a😀b"), 932), QByteArray("a?b"));
    // 82 is the first byte of a two-byte character whose second byte is missing; it becomes a
    // middle dot instead of being dropped.
    EXPECT_EQ(decodeCodePage(QByteArray("a\x82"), 932), QStringLiteral("a・"));
}

// Backslashes count only before a quote: three of them and a quote give one backslash and a
// literal quote, so a\\\"b becomes a\"b. Inside quotes a doubled quote stands for one and the
// quoting goes on. A pair of quotes alone is one empty argument, while an empty line gives none.
TEST(Process, SplitsCommandLinesLikeTheCRuntime) {
    struct {
        const char* line;
        QStringList args;
    } cases[] = {
        {"C:\\x\\prog.exe /a", {u"C:\\x\\prog.exe"_s, u"/a"_s}},
        {"\"C:\\Program Files\\x.exe\" /f /n", {u"C:\\Program Files\\x.exe"_s, u"/f"_s, u"/n"_s}},
        {"a\\\\\\\"b c", {u"a\\\"b"_s, u"c"_s}},
        {"  spaced   out  ", {u"spaced"_s, u"out"_s}},
        {"\"\"", {u""_s}},
        {"say \"a \"\"q\"\" b\"", {u"say"_s, u"a \"q\" b"_s}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
}

;

TEST_F(FilesTest, CopyOverwritesAndReportsFailureClasses) {
    writeBytes(path(QStringLiteral("a")), "new");
    // Longer than the new content, so a copy that failed to cut the target to size would leave a
    // tail behind.
    writeBytes(path(QStringLiteral("b")), "old content");
    EXPECT_TRUE(copyFile(path(QStringLiteral("a")), path(QStringLiteral("b"))).ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("b"))), QByteArray("new"));

    // A missing source and a missing target folder fall into the same class, so callers cannot
    // tell them apart by the error.
    EXPECT_EQ(copyFile(path(QStringLiteral("missing")), path(QStringLiteral("c"))).error,
              FileError::NotFound);
    EXPECT_EQ(copyFile(path(QStringLiteral("a")), path(QStringLiteral("no/dir/c"))).error,
              FileError::NotFound);
    // No working file with this mark in its name may remain, whether the copy succeeded or failed.
    EXPECT_EQ(QDir(world.root()).entryList({QStringLiteral("*smkcopy*")}, QDir::Files).size(), 0);

    // Another process holds the target, so the copy over it must fail as in use rather than as a
    // general error.
    auto holder = startLockHolder(path(QStringLiteral("b")));
    EXPECT_EQ(copyFile(path(QStringLiteral("a")), path(QStringLiteral("b"))).error,
              FileError::InUse);
    holder->kill();
    // The lock ends with its holder, so the test waits for that before its files are cleared away.
    holder->waitForFinished();
}

TEST_F(FilesTest, DeleteReportsMissingAndInUse) {
    writeBytes(path(QStringLiteral("x")), "x");
    auto holder = startLockHolder(path(QStringLiteral("x")));
    EXPECT_EQ(deleteFile(path(QStringLiteral("x"))).error, FileError::InUse);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("x"))));
    holder->kill();
    // kill() only asks for the end. Without the wait, the deletion below could still meet the
    // lock.
    holder->waitForFinished();
    EXPECT_TRUE(deleteFile(path(QStringLiteral("x"))).ok());
    EXPECT_EQ(deleteFile(path(QStringLiteral("x"))).error, FileError::NotFound);
}

// removeOwnFolder deletes the files it is given by name and then the folder, and reports whether
// the folder is gone. Anything else inside keeps the folder in place.
TEST_F(FilesTest, OwnFoldersAreRemovedWithoutGoingThroughLinks) {
    // Something the clean-up must never reach, behind a link to a folder (and off Windows a link to
    // a file: Wine shows those as the file itself, Windows as the reparse point they are).
    writeBytes(path(QStringLiteral("elsewhere/keep.txt")), "keep");
    const QString folder = path(QStringLiteral("own"));
    writeBytes(folder + QStringLiteral("/stdOut.txt"), "out");
    ASSERT_TRUE(makeLink(path(QStringLiteral("elsewhere")), folder + QStringLiteral("/sub")));
    EXPECT_TRUE(isLink(folder + QStringLiteral("/sub")));
    EXPECT_FALSE(isLink(folder + QStringLiteral("/stdOut.txt")));
#ifndef _WIN32
    ASSERT_TRUE(makeLink(path(QStringLiteral("elsewhere/keep.txt")),
                         folder + QStringLiteral("/stdErr.txt")));
    EXPECT_TRUE(isLink(folder + QStringLiteral("/stdErr.txt")));
#endif
    EXPECT_FALSE(isLink(folder));

    const QStringList names{QStringLiteral("stdOut.txt"), QStringLiteral("stdErr.txt")};
    // False because "sub" is not among the names and the folder is therefore not empty; the named
    // stdOut.txt is gone all the same.
    EXPECT_FALSE(removeOwnFolder(folder, names));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/stdOut.txt")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/sub")).isDir());
    EXPECT_EQ(readBytes(path(QStringLiteral("elsewhere/keep.txt"))), QByteArray("keep"));

    // A link in the folder's place leads elsewhere: it is left alone.
    const QString planted = path(QStringLiteral("planted"));
    ASSERT_TRUE(makeLink(path(QStringLiteral("elsewhere")), planted));
    // keep.txt is named on purpose: had the link been followed, that file would have been deleted.
    EXPECT_FALSE(removeOwnFolder(planted, {QStringLiteral("keep.txt")}));
    EXPECT_EQ(readBytes(path(QStringLiteral("elsewhere/keep.txt"))), QByteArray("keep"));

    // Ours alone, it goes; gone already counts as gone.
    const QString alone = path(QStringLiteral("alone"));
    writeBytes(alone + QStringLiteral("/stdErr.txt"), "err");
    EXPECT_TRUE(removeOwnFolder(alone, names));
    EXPECT_FALSE(QFileInfo::exists(alone));
    // The second call finds nothing and still succeeds, so a clean-up can be repeated.
    EXPECT_TRUE(removeOwnFolder(alone, names));
}

TEST_F(FilesTest, PrivateFilesAreMadeAnewForTheirOwnerOnly) {
    const QString folder = privateFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QString file = folder + QStringLiteral("/private-test.cnf");
    // A file left by an interrupted run would make the write below refuse, as existing files are
    // not written.
    QFile::remove(file);
    ASSERT_TRUE(writePrivateFile(file, "[client]\npassword=x\n"));
    EXPECT_EQ(readBytes(file), QByteArray("[client]\npassword=x\n"));
    EXPECT_TRUE(isOwnerOnly(file));
    EXPECT_FALSE(writePrivateFile(file, "again")) << "an existing file is never written";
    // The refused write must also leave the old content whole, not emptied or partly replaced.
    EXPECT_EQ(readBytes(file), QByteArray("[client]\npassword=x\n"));
    QFile::remove(file);
    // The same check tells a file of the system's defaults apart.
    writeBytes(path(QStringLiteral("plain.cnf")), "");
    EXPECT_FALSE(isOwnerOnly(path(QStringLiteral("plain.cnf"))));
}

TEST_F(FilesTest, CreationTimeOfExistingFilesOnly) {
    writeBytes(path(QStringLiteral("t")), "t");
    const QDateTime created = fileCreationTime(path(QStringLiteral("t")));
    ASSERT_TRUE(created.isValid());
    // The absolute difference allows for a file time slightly before or after the clock; a minute
    // leaves room for a slow machine.
    EXPECT_LE(qAbs(created.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_FALSE(fileCreationTime(path(QStringLiteral("none"))).isValid());
}

;

TEST_F(SingleInstanceTest, MutexIsHeldUntilTheHolderEnds) {
    EXPECT_FALSE(namedMutexExists(QStringLiteral("Probe")));
    EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::Created);
    EXPECT_TRUE(namedMutexExists(QStringLiteral("Probe")));
    // Asking again from the process that holds the name also gives AlreadyExists; holding it does
    // not count as a fresh success.
    EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::AlreadyExists);

    // Another process holding it, then ending.
    auto holder = startMutexHolder(QStringLiteral("Other"));
    EXPECT_TRUE(namedMutexExists(QStringLiteral("Other")));
    holder->kill();
    holder->waitForFinished();
    // The holder was killed and had no chance to release the name, so its end alone has to free
    // it.
    EXPECT_FALSE(namedMutexExists(QStringLiteral("Other")));
}

TEST_F(SingleInstanceTest, RestoreReachesTheRegisteredWindowInAnotherProcess) {
    int restored = 0;
    ASSERT_TRUE(registerWindowClass(QStringLiteral("TProbeForm"), [&] { ++restored; }));
    QProcess other;
    other.start(helper, {QStringLiteral("restore"), QStringLiteral("TProbeForm")});
    ASSERT_TRUE(other.waitForStarted());
    // qWaitFor keeps this process's events running, so the request from the other process can be
    // handled here. Blocking in waitForFinished would keep the callback from being served.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(other.exitCode(), 0);
    // Exactly one call: the request must neither get lost nor be delivered twice.
    EXPECT_EQ(restored, 1);

    EXPECT_FALSE(restoreWindowOfClass(QStringLiteral("TNobodysForm")));
}

TEST(Overrides, OnlyTheHomeFolderIsTakenFromTheEnvironmentOfAWindowsProgram) {
    // Walks the enumeration by number up to ServiceManager; a value added after that one would not
    // be covered.
    for (int i = 0; i <= int(Override::ServiceManager); ++i) {
        const OverrideEntry& entry = overrideInfo(Override(i));
        SCOPED_TRACE(entry.variable);
        // A null result means the variable was not set, which the end of the loop needs to tell
        // from set but empty.
        const QByteArray saved = qgetenv(entry.variable);
        qputenv(entry.variable, "C:\\planted");
#ifdef _WIN32
        const bool read = entry.product;
#else
        const bool read = true; // the stand-ins of Windows are made of them
#endif
        // Where the variable is not read, the value stays empty although the environment holds
        // one.
        EXPECT_EQ(overrideValue(Override(i)), read ? QStringLiteral("C:\\planted") : QString());
        // A test's own setting wins in every build.
        setOverrideForTests(Override(i), QStringLiteral("set"));
        // The environment variable is still set at this point, so this shows which of the two
        // takes precedence.
        EXPECT_EQ(overrideValue(Override(i)), QStringLiteral("set"));
        clearOverrideForTests(Override(i));
        // A variable that did not exist is removed again; writing back an empty value would leave
        // it defined.
        if (saved.isNull())
            qunsetenv(entry.variable);
        else
            qputenv(entry.variable, saved);
    }
    EXPECT_STREQ(overrideInfo(Override::Home).variable, "SMK_HOME");
}

TEST(SystemInfo, SpecialFoldersAreOnTheSystemDrive) {
    // Windows keeps the folder's own case.
    const Qt::CaseSensitivity fontsCase = onWindows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    EXPECT_EQ(specialFolderPath(0x14).compare(QStringLiteral("C:\\Windows\\Fonts"), fontsCase), 0)
        << specialFolderPath(0x14).toStdString();
    EXPECT_EQ(specialFolderPath(0x26), QStringLiteral("C:\\Program Files"));
    // An unknown folder number throws instead of returning an empty path that a caller might go on
    // to use.
    EXPECT_THROW(specialFolderPath(0x7777), std::invalid_argument);
}

TEST(SystemInfo, StandInsFollowTheEnvironment) {
    // The text is split at its dots into major version 10, minor version 0 and build 19045.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.19045"));
    const OsVersionInfo v = osVersion();
    EXPECT_EQ(v.majorVersion, 10);
    EXPECT_EQ(v.minorVersion, 0);
    EXPECT_EQ(v.buildNumber, 19045);
    EXPECT_EQ(v.platformId, 2);
    platform::clearOverrideForTests(platform::Override::OsVersion);
    // With the override cleared there is still a usable version, so callers never depend on a
    // setting being present.
    EXPECT_GT(osVersion().majorVersion, 0);

    platform::setOverrideForTests(platform::Override::ComputerName,
                                  QStringLiteral("CLINIC-PC.example.local"));
    EXPECT_EQ(fullComputerName(), QStringLiteral("CLINIC-PC.example.local"));
    platform::clearOverrideForTests(platform::Override::ComputerName);
    EXPECT_FALSE(fullComputerName().isEmpty());

    // Both states are set in turn, so the machine's real connection cannot make the test pass by
    // chance.
    platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("0"));
    EXPECT_FALSE(isInternetConnected());
    platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("1"));
    EXPECT_TRUE(isInternetConnected());
    platform::clearOverrideForTests(platform::Override::InternetState);
}
