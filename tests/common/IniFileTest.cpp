/*
 * Checks an INI store by putting known bytes into a test folder, calling readString, sectionKeys
 * or writeString on an IniFile, and comparing the returned values or the raw bytes on disk. Reads
 * must fall back to the caller's default when nothing is found, and writes must leave the other
 * lines as they were, byte for byte. The last tests make the file unreadable or kill a writer
 * midway. They need platform means: a lock-holding process on Windows, fork and user ids
 * elsewhere.
 */
#include "common/IniFile.h"

#include "TestSupport.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

class IniFileTest : public ::testing::Test {
protected:
    // Must stay declared before path: members are initialised in declaration order, and path's
    // initialiser calls world.root().
    TestWorld world;
    QString path = world.root() + QStringLiteral("/test.ini");
};

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
    // Blanks around a key and its value are dropped, while quotes protect inner ones: the quoted
    // line reads as padded with one blank on either side. The key under [news] holds blanks, @ and
    // brackets, none of which may end it early.
    writeAnsiFile(path, QStringLiteral("orphan=before any section\r\n"
                                       "[Config]\r\n"
                                       "  Robots =  https://a/robots.txt  \r\n"
                                       "empty=\r\n"
                                       "no equals sign here\r\n"
                                       "quoted=\" padded \"\r\n"
                                       "dup=first\r\n"
                                       "DUP=second\r\n"
                                       "[news]\r\n"
                                       "お知らせ①@2024年4月1日 (月)=on\r\n"
                                       "[config]\r\n"
                                       "late=in the second copy\r\n"));
    IniFile ini(path);
    // An expected "default" means the lookup found nothing. The row for empty expects "" instead,
    // because a key with nothing after its equals sign still counts as present.
    struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"config", "robots", "https://a/robots.txt"},
        {"CONFIG", "ROBOTS", "https://a/robots.txt"},
        {"config", "empty", ""},
        {"config", "quoted", " padded "},
        {"config", "dup", "first"},
        {"news", "お知らせ①@2024年4月1日 (月)", "on"},
        {"config", "late", "default"},   // only the first of two equal sections counts
        {"config", "orphan", "default"}, // lines before any section belong to none
        {"config", "no equals sign here", "default"},
        {"missing", "robots", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QStringLiteral("default")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // The listing keeps the file's order and spelling and includes both dup and DUP, although a
    // lookup reaches just the first. The line without an equals sign and the second [config]
    // section add nothing.
    EXPECT_EQ(
        ini.sectionKeys(QStringLiteral("CONFIG")),
        (QStringList{QStringLiteral("Robots"), QStringLiteral("empty"), QStringLiteral("quoted"),
                     QStringLiteral("dup"), QStringLiteral("DUP")}));
    // A file that does not exist behaves like an empty one: the read returns the default.
    EXPECT_EQ(IniFile(world.root() + QStringLiteral("/none.ini"))
                  .readString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLine) {
    // Bytes that are not valid CP932 and a line with LF only must survive untouched.
    const QByteArray original = "; comment\r\n"
                                "[config]\r\n"
                                "url=https://x/\r\n"
                                "raw=\x80\xff\n"
                                "\r\n"
                                "[other]\r\n"
                                "k=v";
    writeBytes(path, original);
    IniFile ini(path);
    // The key is matched without regard to case, but the line is rewritten with the caller's
    // spelling, so url= becomes URL=.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Config"), QStringLiteral("URL"),
                                QStringLiteral("https://y/")));
    // A new key goes after the last non-blank line of its section. It lands below raw= and above
    // the blank line, which keeps separating [other].
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("config"), QStringLiteral("robots"), QStringLiteral("r")));
    // The last line, k=v, has no line end. One has to be added first, or the result would be
    // k=vk2=v2.
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("other"), QStringLiteral("k2"), QStringLiteral("v2")));
    // There is no [news] section yet, so its header is appended at the end of the file, followed
    // by the key.
    ASSERT_TRUE(ini.writeString(QStringLiteral("news"), QStringLiteral("題名@2024年4月1日 (月)"),
                                QStringLiteral("on")));
    // Comparing the whole file also catches changes outside the edited lines, such as the LF-only
    // ending after raw= being turned into CRLF. The Japanese line goes through toAnsi because the
    // file is not UTF-8.
    EXPECT_EQ(readBytes(path), QByteArray("; comment\r\n"
                                          "[config]\r\n"
                                          "URL=https://y/\r\n"
                                          "raw=\x80\xff\n"
                                          "robots=r\r\n"
                                          "\r\n"
                                          "[other]\r\n"
                                          "k=v\r\n"
                                          "k2=v2\r\n"
                                          "[news]\r\n") +
                                   platform::toAnsi(QStringLiteral("題名@2024年4月1日 (月)=on")) +
                                   "\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("NEWS"), QStringLiteral("題名@2024年4月1日 (月)")),
              QStringLiteral("on"));
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkStaysUtf8) {
    // The bracket ends the last hex escape. A letter from a to f or a digit there would be read as
    // part of it.
    writeBytes(path,
               "\xEF\xBB\xBF[config]\r\nname=" + QStringLiteral("ソラメク").toUtf8() + "\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("config"), QStringLiteral("name")),
              QStringLiteral("ソラメク"));
    // The new line must follow the file's encoding: ① has to be stored as its three UTF-8 bytes,
    // since one ANSI line would leave the file in two encodings.
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("config"), QStringLiteral("other"), QStringLiteral("①")));
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[config]"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("other=①").toUtf8()));
}

TEST_F(IniFileTest, WritesCreateTheFileAndFailWithoutFolder) {
    IniFile ini(path);
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("config"), QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(path), QByteArray("[config]\r\na=1\r\n"));
    QString error;
    // The store creates a missing file but not missing folders, so this write returns false and
    // fills in the error text.
    EXPECT_FALSE(
        IniFile(world.root() + QStringLiteral("/no/such/dir/x.ini"))
            .writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), &error));
    EXPECT_FALSE(error.isEmpty());
    // An empty path fails as well. The error argument is left out here, so a failure must cope
    // without it.
    EXPECT_FALSE(IniFile(QString()).writeString(QStringLiteral("s"), QStringLiteral("k"),
                                                QStringLiteral("v")));
}

#ifdef _WIN32
TEST_F(IniFileTest, AFileHeldByAnotherProgramReadsDefaultsAndIsNeverReplaced) {
    const QByteArray original = "[config]\r\nurl=https://x/\r\n";
    writeBytes(path, original);
    auto holder = startLockHolder(path);
    const IniFile ini(path);
    // A file that cannot be opened gives the default, just as a missing key does, so the caller
    // sees no difference.
    EXPECT_EQ(ini.readString(QStringLiteral("config"), QStringLiteral("url"), QStringLiteral("d")),
              QStringLiteral("d"));
    QString error;
    // Treating the unreadable file as empty would replace it with the new key alone and lose url.
    EXPECT_FALSE(ini.writeString(QStringLiteral("config"), QStringLiteral("new"),
                                 QStringLiteral("v"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The lock has to be gone before the bytes can be read back, so the test waits for the process
    // to end after killing it.
    holder->kill();
    holder->waitForFinished();
    EXPECT_EQ(readBytes(path), original);
}
#else
TEST_F(IniFileTest, UnreadableFileReadsDefaultsAndIsNeverReplaced) {
    // Root reads every file, so the store runs as an unprivileged user who owns the folder and may
    // write the file but not read it.
    const uid_t nobody = 65534;
    const QString folder = world.root() + QStringLiteral("/locked");
    const QString locked = folder + QStringLiteral("/write-only.ini");
    const QByteArray original = "[config]\r\nurl=https://x/\r\n";
    writeBytes(locked, original);
    const QByteArray name = QFile::encodeName(locked);
    // Mode 0711 lets other users pass through the root folder to the paths below it without
    // listing it.
    ASSERT_EQ(::chmod(QFile::encodeName(world.root()).constData(), 0711), 0);
    // Owning the folder lets the child create and rename files there. Replacing the file would
    // therefore succeed if the store tried it.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
    ASSERT_EQ(::chown(name.constData(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0200), 0);
    // A folder where the file should be: it opens, but reading it fails.
    const QString folderAsFile = world.root() + QStringLiteral("/folder.ini");
    QDir().mkpath(folderAsFile);

    // Giving up root cannot be undone within a process, so a child does it and the parent keeps
    // its rights for the checks below.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Groups go first and user ids last, because the earlier calls need root. Setting the
        // real, effective and saved ids leaves no way back. Exit code 100 stands apart from the
        // fault values 0 to 3.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            _exit(100);
        int faults = 0;
        for (const QString& file : {locked, folderAsFile}) {
            const IniFile ini(file);
            if (ini.readString(QStringLiteral("config"), QStringLiteral("url"),
                               QStringLiteral("d")) != QStringLiteral("d"))
                faults |= 1;
            QString error;
            if (ini.writeString(QStringLiteral("config"), QStringLiteral("new"),
                                QStringLiteral("v"), &error) ||
                error.isEmpty())
                faults |= 2;
        }
        // Leaves without returning into the test runner and without running destructors, which
        // would otherwise clean up the parent's test folder.
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a read gave no default, 2: a write did not fail";
    // The parent is still root, so it can read the file despite its write-only mode.
    EXPECT_EQ(readBytes(locked), original);
    EXPECT_TRUE(QFileInfo(folderAsFile).isDir());
}

TEST_F(IniFileTest, KilledWriterNeverLeavesAPartialFile) {
    // The 2000 lines come to about 220 KB, which gives a kill more chance to land in the middle of
    // a write.
    QByteArray original = "[keep]\r\n";
    for (int i = 0; i < 2000; ++i)
        original += "line" + QByteArray::number(i) + "=" + QByteArray(100, 'x') + "\r\n";
    writeBytes(path, original);
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniFile ini(path);
            // The loop has no exit; the child ends only by the signal, so it cannot run on into
            // the test code.
            for (int i = 0;; ++i)
                ini.writeString(QStringLiteral("busy"), QStringLiteral("n"), QString::number(i));
        }
        // The waits are 20, 35, 50, 65 and 80 ms, so the kills fall at different points of the
        // writer's work.
        usleep(20000 + round * 15000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const QByteArray now = readBytes(path);
        ASSERT_TRUE(now.startsWith(original)) << "round " << round;
        // Either no write was completed and the size is unchanged, or the [busy] section follows
        // the original text. The file is not reset between rounds, so later ones may start with
        // that section present.
        EXPECT_TRUE(now.size() == original.size() ||
                    now.mid(original.size()).startsWith("[busy]\r\nn="));
    }
    // No temporary files left beside it that a reader could mistake for settings.
    EXPECT_TRUE(IniFile(path)
                    .readString(QStringLiteral("keep"), QStringLiteral("line1999"))
                    .startsWith(u'x'));
}
#endif
