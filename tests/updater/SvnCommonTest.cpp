#include "updater/SvnCommon.h"

#include "SvnTestSupport.h"
#include "TestSupport.h"
#include "common/FuncCommon.h"
#include "common/KOACommon.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPassword = QStringLiteral("qt318m");

// Builds "99_", ten hex digits of a fresh UUID and "_01". Several tests commit member folders
// below the same repository root, so a fixed name would collide with one that is already there.
QString uniqueName() {
    return QStringLiteral("99_") + QUuid::createUuid().toString(QUuid::Id128).left(10) +
           QStringLiteral("_01");
}

// Looks for Subversion's working copy database, because the folder alone may exist without a
// checkout. Expects a path with forward slashes.
bool isWorkingCopy(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/.svn/wc.db")).isFile();
}

// Gives each test a fresh world, a client installed in its home folder and a client configuration.
// The world is declared first because the other members are filled from its folders in SetUp.
// TearDown adds two checks to every test: the password is not in the log and the temporary folder
// is empty.
class SvnCommonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a client. It is the same file that prm.svnExePath names below in Windows form.
        ASSERT_TRUE(installSvnClient(world.home() + QStringLiteral("/subversion/svn.exe")));
        configDir = writeTrustingConfig(world.root() + QStringLiteral("/svn-config"));
        // The wrappers hand this folder to the client as --config-dir, and svnTool gets the same
        // one, so both run with the same client settings.
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("configdir"), configDir);
        KOALogInit(llInfo);
        SvnSetRepositoryRoots(repositoryRoot(), QString());
        // In the other mode even SvnLog's error lines are dropped, and the checks on the last log
        // line would find nothing new.
        SvnSetCallerMode(false);
        prm.svnExePath = KOAPathJoin(world.home(), QStringLiteral("subversion\\svn.exe"));
        prm.svnServer = svnPRO;
    }

    void TearDown() override {
        // The password reaches the client on its standard input only.
        EXPECT_FALSE(
            readAnsiFile(world.home() + QStringLiteral("/log/KOAUpdate.log")).contains(kPassword));
        // Catches output files a status or registration check leaves behind. Hidden entries count
        // too, so a leftover cannot escape by its name.
        EXPECT_TRUE(QDir(world.temp())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }

    // A Windows-style path below the home folder and the file system's name of it.
    QString path(const QString& relative) const { return KOAPathJoin(world.home(), relative); }
    // Works on a copy because replace() changes the string in place and the tests still need the
    // backslash form for wrapper calls and log comparisons.
    static QString native(const QString& p) { return QString(p).replace(u'\\', u'/'); }

    // Gives an empty string for an empty log, so that a comparison fails instead of reading past
    // the list. Call it directly after the wrapper under test, since the next logged call takes
    // over the last line.
    QString lastLogLine() const {
        const QStringList lines = world.logLines(QStringLiteral("KOAUpdate"));
        return lines.isEmpty() ? QString() : lines.last();
    }

    // A new member folder with its info file in a checked-out "setInfo"; returns the folder.
    QString newMemberFolder(const QString& setInfo, const QString& name) const {
        // The folder is returned in Windows form, ready for SvnAdd, and is still unversioned.
        // SetKoa has to come from a checkout, as svn can only add below a versioned parent.
        QString folder = setInfo + QStringLiteral("\\SetKoa\\") + name;
        writeBytes(native(folder) + u'/' + name + QStringLiteral(".ini"),
                   "[SMK]\r\nosver=Windows10,10.0.19045\r\n");
        return folder;
    }

    TestWorld world{QStringLiteral("KOAUpdate")};
    QString configDir;
    TSvnPrm prm;
};

TEST_F(SvnCommonTest, CheckoutImmediatesFetchesOneLevelIntoAFolderWithBlanks) {
    const QString wc = path(QStringLiteral("work copy\\setInfo"));
    // Immediates depth brings the files and direct subfolders of setInfo, but leaves those
    // subfolders empty. That is why SetKoa must exist while the member folder inside it must not.
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("setInfo"), wc));

    EXPECT_TRUE(isWorkingCopy(native(wc)));
    EXPECT_TRUE(QFileInfo(native(wc) + QStringLiteral("/SetKoa")).isDir());
    EXPECT_TRUE(QFileInfo(native(wc) + QStringLiteral("/SetMiz")).isDir());
    EXPECT_FALSE(QFileInfo::exists(native(wc) + QStringLiteral("/SetKoa/13_1234567_01")));
    // A log line ends with the exit code, the subcommand and the path. Here the path stands bare
    // in spite of its blank; update and commit put theirs in quotes.
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 co ") + wc))
        << lastLogLine().toStdString();
}

TEST_F(SvnCommonTest, DepthEmptyUpdateThenUpdateFetchAMembersFile) {
    const QString wc = path(QStringLiteral("setInfo"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("setInfo"), wc));
    const QString folder = wc + QStringLiteral("\\SetKoa\\13_1234567_01");
    const QString file = folder + QStringLiteral("\\13_1234567_01.ini");

    // The checkout left SetKoa empty, so the member folder has to be brought in first, without its
    // content. Updating the file straight away would find no versioned parent folder.
    ASSERT_TRUE(SvnUpdateSetDepthEmpty(prm, folder));
    EXPECT_TRUE(QFileInfo(native(folder)).isDir());
    EXPECT_FALSE(QFileInfo::exists(native(file)));
    EXPECT_TRUE(
        lastLogLine().endsWith(QStringLiteral("[INFO]  0 update --set-depth empty ") + folder));

    // Names a single file, which can be fetched now that its folder belongs to the working copy.
    ASSERT_TRUE(SvnUpdate(prm, file));
    EXPECT_EQ(readBytes(native(file)),
              repositoryFile(QStringLiteral("setInfo/SetKoa/13_1234567_01/13_1234567_01.ini")));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 update \"") + file + u'"'));
}

TEST_F(SvnCommonTest, AddAndCommitPutANewMemberFolderIntoTheRepository) {
    const QString wc = path(QStringLiteral("setInfo"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("setInfo"), wc));
    const QString name = uniqueName();
    const QString folder = newMemberFolder(wc, name);

    // Schedules the folder together with the info file inside it; the commit below names just the
    // folder.
    ASSERT_TRUE(SvnAdd(prm, folder));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 add ") + folder));
    // The empty last argument becomes the log message: the client gets it as an empty argument
    // after -m.
    ASSERT_TRUE(SvnCommit(prm, folder, QString()));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 commit \"") + folder + u'"'));

    // Reads the file back from the repository, since the copy on disk would look the same without
    // a commit.
    EXPECT_EQ(repositoryFile(QStringLiteral("setInfo/SetKoa/%1/%1.ini").arg(name)),
              QByteArray("[SMK]\r\nosver=Windows10,10.0.19045\r\n"));
    QByteArray status;
    // Empty status output means that nothing is left modified, scheduled or unversioned in the
    // whole working copy.
    ASSERT_EQ(svnTool(configDir, {QStringLiteral("status"), native(wc)}, &status), 0);
    EXPECT_EQ(status, QByteArray());
}

// Names the client gets as arguments and a password it reads from its standard input, both in
// the system's code page on Windows.
TEST_F(SvnCommonTest, BlanksAndJapaneseInPathsAndAPasswordOfQuotesBlanksAndKanjiWork) {
    // Overrides the account for this test through the configuration, which the wrappers consult
    // when they run the client.
    KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("username"),
                      QStringLiteral("koakanji"));
    KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("password"),
                      QStringLiteral("a \"b\" c 漢字"));
    const QString wc = path(QStringLiteral("作業 コピー\\setInfo"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("setInfo"), wc))
        << lastLogLine().toStdString();
    const QString name = uniqueName();
    const QString folder = newMemberFolder(wc, name);
    writeBytes(native(folder) + QStringLiteral("/メモ 1.txt"), "memo\r\n");

    ASSERT_TRUE(SvnAdd(prm, folder));
    ASSERT_TRUE(SvnCommit(prm, folder, QString()));
    EXPECT_EQ(repositoryFile(QStringLiteral("setInfo/SetKoa/%1/メモ 1.txt").arg(name)),
              QByteArray("memo\r\n"));
    ASSERT_TRUE(SvnUpdate(prm, wc));
    // Starts with the opposite of the expected answer, so the check passes only if the call really
    // writes its result.
    bool unversioned = true;
    ASSERT_TRUE(SvnHasUnversioned(prm, wc, unversioned));
    EXPECT_FALSE(unversioned);
    // TearDown looks for the usual password and would miss this one. The two kanji occur in none
    // of the folder or file names used here, so finding them would mean the password was logged.
    EXPECT_FALSE(readAnsiFile(world.home() + QStringLiteral("/log/KOAUpdate.log"))
                     .contains(QStringLiteral("漢字")));
}

TEST_F(SvnCommonTest, CommitRejectedByTheServerKeepsTheAdditionForTheNextCommit) {
    const QString wc = path(QStringLiteral("setInfo"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("setInfo"), wc));
    const QString name = uniqueName();
    const QString folder = newMemberFolder(wc, name);
    const QString repositoryPath = QStringLiteral("setInfo/SetKoa/%1/%1.ini").arg(name);
    ASSERT_TRUE(SvnAdd(prm, folder));

    const QString flag = qEnvironmentVariable("SMK_TEST_SVN_REJECT_FLAG");
    // While this file exists the server turns a commit down. The test does not delete it, yet
    // expects it gone below: it is used up by one rejection, which lets the second commit through.
    writeBytes(flag, "");
    EXPECT_FALSE(SvnCommit(prm, folder, QString()));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  1 commit \"") + folder + u'"'))
        << lastLogLine().toStdString();
    EXPECT_FALSE(QFileInfo::exists(flag));
    // A null array stands for a path the repository does not have, as opposed to a file that is
    // empty.
    EXPECT_TRUE(repositoryFile(repositoryPath).isNull());
    QByteArray status;
    ASSERT_EQ(svnTool(configDir, {QStringLiteral("status"), native(wc)}, &status), 0);
    // The "A" in the first column shows that the folder is still scheduled for addition, so the
    // commit below succeeds without another SvnAdd.
    EXPECT_TRUE(status.startsWith("A  ")) << status.constData();

    ASSERT_TRUE(SvnCommit(prm, folder, QString()));
    EXPECT_FALSE(repositoryFile(repositoryPath).isNull());
}

// Every workstation holds the shared account: the server lets it upload member data, but never
// change the programs and data that every clinic installs from the repository.
TEST_F(SvnCommonTest, SharedAccountIsRefusedOutsideSetInfoAndStillUploadsMemberData) {
    const struct {
        const char* folder;
        const char* file; // one of its files that the commit changes
    } cases[] = {{"bin", "libmysql.dll"}, {"data", "JHVer.ini"}, {"VQR_JH_M", "JHUPD.exe"}};
    // Refused for the account's rights, not failing for some other cause.
    auto refused = [&](const QStringList& arguments) -> ::testing::AssertionResult {
        // Exit code 1 alone proves little, because an unreachable server gives it as well. The
        // error text must therefore also name missing rights; otherwise the code and the text go
        // into the failure message.
        QByteArray errors;
        const int code = svnTool(configDir, arguments, nullptr, &errors);
        if (code == 1 && (errors.contains("E175013") || errors.contains("E170001") ||
                          errors.contains("403 Forbidden")))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit " << code << ": " << errors.constData();
    };
    // Taken as a reference because earlier commits make the absolute number unpredictable. The
    // comparisons below hold only while nothing else commits to this repository.
    const int before = youngestRevision();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QString::fromLatin1(c.folder);
        const QString changed = folder + u'/' + QString::fromLatin1(c.file);
        const QByteArray original = repositoryFile(changed);
        const QString wc = path(QStringLiteral("release ") + folder);
        ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + folder, wc));
        // Prepares both kinds of change for one commit: an altered file that is already versioned
        // and, below, a new one.
        writeBytes(native(wc) + u'/' + QString::fromLatin1(c.file), "tampered\r\n");
        writeBytes(native(wc) + QStringLiteral("/added.exe"), "tampered\r\n");
        ASSERT_TRUE(SvnAdd(prm, wc + QStringLiteral("\\added.exe")));

        // The wrapper reports just failure and exit code 1. The refused commit leaves the changes
        // pending, so the same commit can be repeated through svnTool to read the reason.
        EXPECT_FALSE(SvnCommit(prm, wc, QString()));
        EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  1 commit \"") + wc + u'"'))
            << lastLogLine().toStdString();
        EXPECT_TRUE(refused(
            {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("x"), native(wc)}));
        // Tries a change made directly on the repository URL, which needs no working copy and so
        // takes another way than the commit.
        EXPECT_TRUE(refused({QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("x"),
                             repositoryRoot() + folder + QStringLiteral("/new")}));
        EXPECT_EQ(repositoryFile(changed), original);
        EXPECT_TRUE(repositoryFile(folder + QStringLiteral("/added.exe")).isNull());
    }
    // Nor a folder of its own beside them.
    EXPECT_TRUE(refused({QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("x"),
                         repositoryRoot() + QStringLiteral("other")}));
    // Any accepted commit or mkdir would have raised the number, so this covers all refused
    // attempts at once.
    EXPECT_EQ(youngestRevision(), before);

    const QString setInfo = path(QStringLiteral("setInfo"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("setInfo"), setInfo));
    const QString name = uniqueName();
    const QString member = newMemberFolder(setInfo, name);
    ASSERT_TRUE(SvnAdd(prm, member));
    ASSERT_TRUE(SvnCommit(prm, member, QString())) << lastLogLine().toStdString();
    // Folder and info file arrive together in one revision: if the number was 12 before the
    // refused attempts, it is 13 here.
    EXPECT_EQ(youngestRevision(), before + 1);
    EXPECT_EQ(repositoryFile(QStringLiteral("setInfo/SetKoa/%1/%1.ini").arg(name)),
              QByteArray("[SMK]\r\nosver=Windows10,10.0.19045\r\n"));
}

TEST_F(SvnCommonTest, StatusAndRevertTellAndUndoLocalChanges) {
    const QString wc = path(QStringLiteral("data dir"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("data"), wc));
    const QString readMe = native(wc) + QStringLiteral("/read me.txt");
    writeBytes(readMe, "changed\n");
    writeBytes(native(wc) + QStringLiteral("/added.txt"), "added\n");
    ASSERT_TRUE(SvnAdd(prm, wc + QStringLiteral("\\added.txt")));

    // Only "M" and "A" lines.
    bool unversioned = true;
    // At this point the working copy holds one modified and one added file, and neither counts as
    // unversioned. The stray file written next is what turns the answer to true.
    ASSERT_TRUE(SvnHasUnversioned(prm, wc, unversioned));
    EXPECT_FALSE(unversioned);
    writeBytes(native(wc) + QStringLiteral("/stray.txt"), "stray\n");
    ASSERT_TRUE(SvnHasUnversioned(prm, wc, unversioned));
    EXPECT_TRUE(unversioned);

    ASSERT_TRUE(SvnRevertRecursive(prm, wc));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 revert -R ") + wc));
    EXPECT_EQ(readBytes(readMe), repositoryFile(QStringLiteral("data/read me.txt")));
    QByteArray status;
    ASSERT_EQ(svnTool(configDir, {QStringLiteral("status"), native(wc)}, &status), 0);
    // Reverting leaves files that were never committed on disk, as unversioned ones. (The client
    // names them by their full paths, in the system's form: only the names are compared.)
    QStringList unversionedFiles;
    // A status line has its flags and a blank in the first eight characters and the path after
    // them. "?       /tmp/x/added.txt" thus becomes "?       added.txt". Carriage returns are
    // removed first, as they would otherwise stay at the end of the name.
    for (const QString& line :
         QString::fromLocal8Bit(status).remove(u'\r').split(u'\n', Qt::SkipEmptyParts))
        unversionedFiles << line.left(8) +
                                QFileInfo(QDir::fromNativeSeparators(line.mid(8))).fileName();
    EXPECT_EQ(unversionedFiles, QStringList({QStringLiteral("?       added.txt"),
                                             QStringLiteral("?       stray.txt")}));
}

TEST_F(SvnCommonTest, CleanupReleasesAWorkingCopyLeftLockedByAKilledRun) {
    const QString wc = path(QStringLiteral("bin"));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, repositoryRoot() + QStringLiteral("bin"), wc));
    ASSERT_TRUE(leaveWorkingCopyLocked(native(wc)));
    // Shows that the lock is in effect; without this step the update after the cleanup would prove
    // nothing.
    EXPECT_FALSE(SvnUpdate(prm, wc));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  1 update \"") + wc + u'"'));

    ASSERT_TRUE(SvnCleanup(prm, wc));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 cleanup ") + wc));
    EXPECT_TRUE(SvnUpdate(prm, wc));
}

TEST_F(SvnCommonTest, CleanupOfAFolderThatIsNoWorkingCopyFails) {
    const QString folder = path(QStringLiteral("plain"));
    // The folder must exist, so that the cleanup fails for lack of a working copy and not for a
    // missing path.
    QDir().mkpath(native(folder));
    EXPECT_FALSE(SvnCleanup(prm, folder));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  1 cleanup ") + folder));
}

TEST_F(SvnCommonTest, UpdateListBringsANewRevisionIntoEveryPath) {
    const QString first = path(QStringLiteral("first copy"));
    const QString second = path(QStringLiteral("second copy"));
    const QString url = repositoryRoot() + QStringLiteral("VQR_JH_M");
    ASSERT_TRUE(SvnCheckoutImmediates(prm, url, first));
    ASSERT_TRUE(SvnCheckoutImmediates(prm, url, second));

    // The next release, delivered by the administrator.
    const QString other = world.root() + QStringLiteral("/other");
    // A third working copy makes the new revision, so the two under test stay behind until
    // SvnUpdateList runs. The administrator's tool is needed because the shared account may not
    // commit to this folder.
    ASSERT_EQ(svnAdminTool(configDir, {QStringLiteral("checkout"), url, other}), 0);
    // The unique part guarantees a real difference. With content equal to the repository's, svn
    // would commit nothing and there would be no newer revision to fetch.
    const QByteArray content = "claims updater " + uniqueName().toLatin1() + "\n";
    writeBytes(other + QStringLiteral("/JHUPD.exe"), content);
    ASSERT_EQ(svnAdminTool(configDir, {QStringLiteral("commit"), QStringLiteral("-m"),
                                       QStringLiteral("newer"), other}),
              0);

    // Both paths go to the client in one run, which leaves a single log line with each path in its
    // own quotes.
    ASSERT_TRUE(SvnUpdateList(prm, {first, second}));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  0 update \"") + first +
                                       QStringLiteral("\" \"") + second + u'"'));
    EXPECT_EQ(readBytes(native(first) + QStringLiteral("/JHUPD.exe")), content);
    EXPECT_EQ(readBytes(native(second) + QStringLiteral("/JHUPD.exe")), content);
}

TEST_F(SvnCommonTest, IsRegisteredTellsExistingFromMissingItems) {
    const struct {
        const char* item;
        bool registered;
    } cases[] = {{"bin", true},
                 {"setInfo/SetKoa/13_1234567_01/13_1234567_01.ini", true},
                 {"setInfo/SetKoa/99_0000000_01", false},
                 {"nothing/here.ini", false}};
    for (const auto& c : cases) {
        // Starts as the wrong answer, so a call that leaves the variable untouched is noticed in
        // either case.
        bool registered = !c.registered;
        // The return value says whether the check could be made and the variable says what it
        // found. A missing item is therefore a successful call with false as its answer.
        EXPECT_TRUE(
            SvnIsRegistered(prm, repositoryRoot() + QString::fromLatin1(c.item), registered))
            << c.item;
        EXPECT_EQ(registered, c.registered) << c.item;
    }
    // An item that is not registered is a normal answer and must not leave an error in the log.
    for (const QString& line : world.logLines(QStringLiteral("KOAUpdate")))
        EXPECT_FALSE(line.contains(QStringLiteral("[ERROR]"))) << line.toStdString();
}

TEST_F(SvnCommonTest, UnreachableOrRefusingRepositoryFailsWithTheExitCode) {
    // No server listens on this port, so the connection fails at once and no remote host is
    // involved.
    const QString down = QStringLiteral("https://localhost:%1/repos/smk/").arg(closedPort());
    // The last column is the exit code expected in the log. Code 1 comes from a client that ran
    // and failed; -1 stands for a client that could not be started.
    const struct {
        const char* cause;
        QString root;
        QString password;
        QString client;
        int code;
    } cases[] = {
        {"wrong password", repositoryRoot(), QStringLiteral("wrong"), prm.svnExePath, 1},
        {"server down", down, kPassword, prm.svnExePath, 1},
        {"unknown CA", qEnvironmentVariable("SMK_TEST_SVN_BAD_ROOT"), kPassword, prm.svnExePath, 1},
        {"missing client", repositoryRoot(), kPassword, path(QStringLiteral("nowhere\\svn.exe")),
         -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // Set anew in every round, so the wrong password of the first case does not carry over to
        // the later ones.
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("password"), c.password);
        TSvnPrm p = prm;
        p.svnExePath = c.client;

        bool registered = true;
        EXPECT_FALSE(SvnIsRegistered(p, c.root + QStringLiteral("bin"), registered));
        // A failed check also clears the result, so it does not keep the true it started with. The
        // return value is needed to tell this from an item that is really missing.
        EXPECT_FALSE(registered);
        EXPECT_TRUE(lastLogLine().endsWith(
            QStringLiteral("[ERROR]  【SVNフォルダ・ファイル登録チェックエラー】")))
            << lastLogLine().toStdString();

        // Each case gets a folder of its own, "copy 1" to "copy 4", so no round can find files of
        // an earlier one.
        const QString wc = path(QStringLiteral("copy %1").arg(++n));
        EXPECT_FALSE(SvnCheckoutImmediates(p, c.root + QStringLiteral("bin"), wc));
        EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  %1 co ").arg(c.code) + wc))
            << lastLogLine().toStdString();
        EXPECT_FALSE(isWorkingCopy(native(wc)));
    }
}

TEST_F(SvnCommonTest, CaptureRunsFailWithoutAClientOrATemporaryFolder) {
    const QString noFolder = world.root() + QStringLiteral("/temp-is-a-file");
    // A plain file stands where the temporary folder should be, so no output file can be created
    // below it.
    writeBytes(noFolder, "");
    const struct {
        const char* cause;
        QString client;
        QString temp;
    } cases[] = {{"missing client", path(QStringLiteral("nowhere\\svn.exe")), world.temp()},
                 {"no temporary folder", prm.svnExePath, noFolder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // Changes the environment of the whole test process. The first case sets the usual folder,
        // which leaves the missing client as its sole cause of failure.
        qputenv("TEMP", c.temp.toUtf8());
        TSvnPrm p = prm;
        p.svnExePath = c.client;
        bool registered = true;
        EXPECT_FALSE(SvnIsRegistered(p, repositoryRoot() + QStringLiteral("bin"), registered));
        EXPECT_FALSE(registered);
        EXPECT_TRUE(lastLogLine().endsWith(
            QStringLiteral("[ERROR]  【SVNフォルダ・ファイル登録チェックエラー】")));
        bool unversioned = true;
        // The folder was not checked out, which does not matter: both cases have to fail before a
        // status could be read. The result is cleared on failure here too.
        EXPECT_FALSE(SvnHasUnversioned(p, path(QStringLiteral("setInfo")), unversioned));
        EXPECT_FALSE(unversioned);
        EXPECT_TRUE(lastLogLine().endsWith(
            QStringLiteral("[ERROR]  【SVNフォルダ・ファイル管理外チェックエラー】")));
    }
    // Puts the environment back, because it would outlast this test and later ones would inherit a
    // folder that cannot be used.
    qputenv("TEMP", world.temp().toUtf8());
}

// A stand-in client that records its arguments and standard input, then fails.
TEST_F(SvnCommonTest, ClientGetsThePasswordOnStandardInputAndEachPathAsOneArgument) {
    const QString fake = world.root() + QStringLiteral("/fake/svn.exe");
    writeStandIn(fake, QStringLiteral("client\n") + fake);
    prm.svnExePath = fake;
    const QString folder = path(QStringLiteral("set info\\SetKoa\\13_1234567_01"));

    EXPECT_FALSE(SvnCommit(prm, folder, QString()));
    // The record holds one argument per line, so the path with its blank shows up as a single
    // entry, now with forward slashes. The empty third entry is the log message; the empty last
    // one comes from the line end after the final argument.
    EXPECT_EQ(QString::fromUtf8(readBytes(fake + QStringLiteral(".args"))).split(u'\n'),
              QStringList({u"commit"_s, u"-m"_s, u""_s, u"--username"_s, u"koamurakai"_s,
                           u"--password-from-stdin"_s, u"--no-auth-cache"_s, u"--non-interactive"_s,
                           u"--config-dir"_s, configDir, u"-q"_s, native(folder), u""_s}));
    // No line end: the Windows client would take an LF, and the others a CR, as part of it.
    EXPECT_EQ(readBytes(fake + QStringLiteral(".stdin")), QByteArray("qt318m"));
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("[INFO]  3 commit \"") + folder + u'"'));

    // The status check runs locally: no account at all.
    bool unversioned = true;
    // This run overwrites the recorded arguments, so the list below belongs to the status call
    // alone.
    EXPECT_FALSE(SvnHasUnversioned(prm, folder, unversioned));
    EXPECT_EQ(QString::fromUtf8(readBytes(fake + QStringLiteral(".args"))).split(u'\n'),
              QStringList({u"st"_s, u"--non-interactive"_s, u"--config-dir"_s, configDir,
                           native(folder), u""_s}));
    // Its output went to a file of its own in the temporary folder, gone afterwards.
    const QString output = QString::fromUtf8(readBytes(fake + QStringLiteral(".stdout"))).trimmed();
    EXPECT_TRUE(output.startsWith(world.temp() + u'/')) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST(SvnGetWindowsClass, ByMajorVersionAndBuild) {
    // The rows sit on both sides of the Windows 11 limit: build 21999 still counts as Windows 10
    // and 22000 does not. A major version of -1 gives Windows 10 as well, although it is below 10.
    const struct {
        int major, minor, build;
        const char* expected;
    } cases[] = {{6, 1, 7601, "Windows10未満"},
                 {10, 0, 19045, "Windows10"},
                 {10, 0, 21999, "Windows10"},
                 {10, 0, 22000, "Windows11以上"},
                 {-1, 0, 0, "Windows10"}};
    for (const auto& c : cases) {
        platform::OsVersionInfo version;
        version.majorVersion = c.major;
        version.minorVersion = c.minor;
        version.buildNumber = c.build;
        EXPECT_EQ(SvnGetWindowsClass(version), QString::fromUtf8(c.expected)) << c.major;
    }
}

TEST(SvnLog, HelperLevelsGoToTheMainLogUnlessAPracticeApplicationCalls) {
    // Has a world of its own instead of the fixture, since logging needs neither a client nor a
    // repository.
    TestWorld world(QStringLiteral("KOAUpdate"));
    KOALogInit(llInfo);
    // Counts the lines already in the log, so that the checks below look just at those this test
    // adds.
    const qsizetype before = world.logLines(QStringLiteral("KOAUpdate")).size();
    SvnLog(clDetail, {"detail"});
    SvnLog(clDebug, {"debug"});
    SvnLog(clError, {"error", 7});
    SvnSetCallerMode(true);
    SvnLog(clError, {"hidden"});
    // The mode outlives the call, so it is set back before other code in this process logs.
    SvnSetCallerMode(false);
    const QStringList lines = world.logLines(QStringLiteral("KOAUpdate"));
    // Of four messages two arrive: the info level drops the debug one and the caller mode the
    // hidden one. The parts of a message are joined by a blank, so "error" and 7 become "error 7".
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_TRUE(lines[before].endsWith(QStringLiteral("[INFO]  detail")));
    EXPECT_TRUE(lines[before + 1].endsWith(QStringLiteral("[ERROR]  error 7")));
}

} // namespace
