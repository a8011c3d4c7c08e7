/*
 * Tests the updater's upload of member data with a database, a Subversion client and a test
 * repository. The fixture prepares a workstation; a test then adds member rows and list files,
 * runs upload() and compares the repository's file, the number of new revisions, the log, the
 * error message and the local working copy "setInfo". The repository outlives the single test, so
 * revisions are counted from a number taken just before the upload. Operating system and computer
 * name are overridden, which lets a test change the data to be uploaded or pass for a machine
 * inside the company.
 */
#include "updater/DMUpload.h"

#include "DBWorld.h"
#include "SvnTestSupport.h"
#include "common/KOACommon.h"
#include "db/DBQuery.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <string>

namespace {

// TearDown also looks for this in the log, so it has to be the password the uploads really use.
const QString kPassword = QStringLiteral("qt318m");
// The whole member file as the upload should write it, compared byte for byte, CRLF line ends
// included.
const QByteArray kWindows10 = "[SMK]\r\nosver=Windows10,10.0.19045\r\n";
// "Windows11以上" in the code page.
const QByteArray kWindows11 = QByteArray::fromHex("5b534d4b5d0d0a6f737665723d57696e646f7773313188c8"
                                                  "8fe32c31302e302e32323633310d0a");

void exec(const QString& sql) {
    TDBQuery q(&FTDBConnect->FMainCon);
    q.paramCheck = false;
    q.setSql(sql);
    q.execSql();
}

// The main practitioner's member data on a workstation with the judo-therapy system, and with the
// acupuncture system too when `h_user` data are given. Each test uses a clinic number of its own,
// so that its members are new to the shared repository.
class DMUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        newClinic();
        program = QFileInfo(world.programPath()).path();
        ASSERT_TRUE(installSvnClient(program + QStringLiteral("/subversion/svn.exe")));
        // A client configuration of the test's own, used both by the upload, through the setting
        // below, and by the svnTool calls of the tests.
        configDir = writeTrustingConfig(world.root() + QStringLiteral("/svn-config"));
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("configdir"), configDir);
        KOALogInit(llInfo);
        // Not the product's production root: the upload goes to the test root.
        SvnSetRepositoryRoots(repositoryRoot(), repositoryRoot());
        // Fixed values, so that neither the uploaded text nor the check for a company machine
        // depends on where the tests run.
        platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.19045"));
        platform::setOverrideForTests(platform::Override::ComputerName,
                                      QStringLiteral("reception.clinic.example"));
        installProgram(QStringLiteral("SJMAIN.exe"));
        // VersionCom has to exist before its InitModuleVerup is called; TearDown frees the two
        // objects in the opposite order.
        CreateVersionCom();
        VersionCom->InitModuleVerup();
        CreateDMUpload();
    }

    void TearDown() override {
        FreeDMUpload();
        FreeVersionCom();
        const QString log = readAnsiFile(world.home() + QStringLiteral("/log/KOASMK.log"));
        // Holds for each test of this fixture: neither the real password nor the wrong one used by
        // the refusal test may appear in the log.
        EXPECT_FALSE(log.contains(kPassword));
        EXPECT_FALSE(log.contains(QStringLiteral("wrong-secret")));
        // An upload, failed or not, must leave nothing in the temporary folder, hidden files
        // included.
        EXPECT_TRUE(QDir(world.temp())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
        // Cleared so that a later test in the same program does not start with these values.
        platform::clearOverrideForTests(platform::Override::OsVersion);
        platform::clearOverrideForTests(platform::Override::ComputerName);
    }

    void newClinic() {
        exec(QStringLiteral("DELETE FROM jdata.user1"));
        exec(QStringLiteral("DELETE FROM jdata.h_user"));
        // The upper bound is exclusive, so this is 1000000 to 9999998: seven digits without a
        // leading zero.
        sjcd = QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
    }
    // An empty file in the product's folder is enough to make a system count as installed in these
    // tests.
    void installProgram(const QString& name) const {
        writeBytes(world.drive() + QStringLiteral("/カナリエ/カナリエ会員総合システム/") + name,
                   "");
    }

    // A judo-therapy member of the cooperative: "13_<sjcd>_01234".
    void judoMember(const QString& kacd = QStringLiteral("131234")) const {
        // The number is split by the upload: "131234" becomes prefecture "13" and practitioner
        // "01234", filled up to five digits.
        exec(QStringLiteral("INSERT INTO jdata.user1 (US_REC_NO, US_NAME, US_KACD, US_SJCODE) "
                            "VALUES (1, '会員', '%1', '%2')")
                 .arg(kacd, sjcd));
    }
    // Numbers of this system have one digit more. "2721234" is expected as SetMiz with "27" and
    // "01234", while "1301234" is expected as SetKoa with "13" and "01234".
    void acupunctureMember(const QString& kacd) const {
        installProgram(QStringLiteral("HRKMAIN.exe"));
        exec(QStringLiteral("INSERT INTO jdata.h_user (US_REC_NO, US_NAME, US_KACD, US_SJCODE) "
                            "VALUES (1, '会員', '%1', '%2')")
                 .arg(kacd, sjcd));
    }
    // The cooperative's member list; the partner's is empty.
    void memberLists(const QByteArray& koa) const {
        // A line of the list holds prefecture, clinic and practitioner number, the same three
        // parts that name() joins with underscores.
        writeBytes(program + QStringLiteral("/data/listKoa.csv"), koa);
        writeBytes(program + QStringLiteral("/data/listMiz.csv"), "");
    }
    void listedJudoMember() const {
        judoMember();
        memberLists("13," + sjcd.toLatin1() + ",01234\r\n");
    }

    QString name(const char* ken) const {
        return QString::fromLatin1(ken) + u'_' + sjcd + QStringLiteral("_01234");
    }
    // The member info file of the repository, e.g. member("SetKoa", "13").
    QByteArray member(const char* association, const char* ken) const {
        // The member's name is used twice, for the folder and for the file in it:
        // "setInfo/SetKoa/13_<sjcd>_01234/13_<sjcd>_01234.ini".
        return repositoryFile(QStringLiteral("setInfo/%1/%2/%2.ini")
                                  .arg(QString::fromLatin1(association), name(ken)));
    }
    QString setInfo() const { return program + QStringLiteral("/setInfo"); }

    // One updater run's upload, with the engine as the run sets it up.
    bool upload() {
        VersionCom->InitModuleVerup();
        // A value the upload would not set by itself, so a test that expects an empty message
        // proves that the upload cleared it.
        errMsg = QStringLiteral("unchanged");
        return FDMUpload->UploadKaiinInfo(errMsg);
    }

    QStringList log() const { return world.logLines(QStringLiteral("KOASMK")); }
    // A failed upload's message and the log behind it.
    std::string why() const { return (errMsg + u'\n' + log().join(u'\n')).toStdString(); }
    // Compares the ends of lines, so what the log puts before a message does not matter. The whole
    // log of the world is searched, so a message from an earlier upload in the same test matches
    // as well.
    bool logged(const QString& tail) const {
        for (const QString& line : log())
            if (line.endsWith(tail))
                return true;
        return false;
    }
    // Counts lines, not occurrences; like logged(), it covers the whole log so far.
    qsizetype loggedCount(const QString& part) const {
        qsizetype n = 0;
        for (const QString& line : log())
            n += line.contains(part) ? 1 : 0;
        return n;
    }

    // Empty output means a clean working copy: nothing changed, added or unversioned is left in
    // it.
    QByteArray status() const {
        QByteArray output;
        EXPECT_EQ(svnTool(configDir, {QStringLiteral("status"), setInfo()}, &output), 0);
        return output;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    DBWorld world;
    QString sjcd;
    QString program;
    QString configDir;
    QString errMsg;
};

TEST_F(DMUploadTest, NewMembersAreUploadedOnceAndAgainWhenWindowsChanges) {
    judoMember();
    acupunctureMember(QStringLiteral("2721234"));
    // The list names just the judo-therapy member, yet the test expects both members to be
    // uploaded.
    memberLists("13," + sjcd.toLatin1() + ",01234\r\n");
    const int before = youngestRevision();

    ASSERT_TRUE(upload()) << why();
    EXPECT_EQ(errMsg, QString());
    EXPECT_EQ(member("SetKoa", "13"), kWindows10);
    EXPECT_EQ(member("SetMiz", "27"), kWindows10);
    // One commit for each of the two members.
    EXPECT_EQ(youngestRevision(), before + 2);
    for (const QString& line :
         {QStringLiteral("【施術者情報】フォルダ：C:\\カナリエ\\カナリエ会員総合システム"),
          QStringLiteral("【施術者情報】＜柔整＞"),
          QStringLiteral("【施術者情報】会員番号：131234"),
          QStringLiteral("【施術者情報】県番号：13"),
          QStringLiteral("【施術者情報】施術所番号：") + sjcd,
          QStringLiteral("【施術者情報】施術者番号：01234"),
          QStringLiteral("【施術者情報】団体：1"), QStringLiteral("【施術者情報】＜鍼灸＞"),
          QStringLiteral("【施術者情報】団体：2"),
          QStringLiteral("Kaiinフォルダ：%1/setInfo\\SetKoa\\%2(未) Kaiinファイル：%1/"
                         "setInfo\\SetKoa\\%2\\%2.ini(未)")
              .arg(program, name("13"))})
        EXPECT_TRUE(logged(line)) << line.toStdString();
    EXPECT_EQ(status(), QByteArray());

    // Everything recorded: only the local check runs.
    ASSERT_TRUE(upload());
    EXPECT_TRUE(logged(QStringLiteral("[INFO]  データ設定は全て完了しています。")));
    // No new revision, so an upload with nothing to change commits nothing.
    EXPECT_EQ(youngestRevision(), before + 2);

    // Another Windows build changes the text of both files, so two more commits bring the total to
    // before + 4.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.22631"));
    ASSERT_TRUE(upload()) << why();
    EXPECT_EQ(member("SetKoa", "13"), kWindows11);
    EXPECT_EQ(member("SetMiz", "27"), kWindows11);
    EXPECT_EQ(youngestRevision(), before + 4);
    // In the first run both marks in this line were "(未)", not yet there; now the folder and the
    // file exist locally and both are "(済)".
    EXPECT_TRUE(logged(QStringLiteral("(済) Kaiinファイル：%1/setInfo\\SetMiz\\%2\\%2.ini(済)")
                           .arg(program, name("27"))));
    EXPECT_EQ(status(), QByteArray());
}

TEST_F(DMUploadTest, MembersAlreadyInTheRepositoryAreFetchedAndOnlyChangesCommitted) {
    const struct {
        const char* cause;
        QByteArray stored; // null: a member folder without its file
        QByteArray expected;
        // How many revisions the upload itself may add: none when the stored text is already
        // right.
        int commits;
    } cases[] = {
        {"same Windows", kWindows10, kWindows10, 0},
        {"older Windows", "[SMK]\r\nosver=Windows10未満,6.1.7601\r\n", kWindows10, 1},
        {"folder without file", QByteArray(), kWindows10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // A new clinic number for each case, so the repository holds nothing under it from the
        // case before.
        newClinic();
        // A client's files may stay held a moment after it ended (Wine's console host): the
        // folder must really be gone, or the next case starts from a half-removed working copy.
        ASSERT_TRUE(waitFor([&] { return QDir(setInfo()).removeRecursively(); }));
        listedJudoMember();
        const QString url = repositoryRoot() + QStringLiteral("setInfo/SetKoa/") + name("13");
        // Made directly in the repository by its URL, so the local working copy knows nothing of
        // the member yet.
        ASSERT_EQ(svnTool(configDir, {QStringLiteral("mkdir"), QStringLiteral("-m"),
                                      QStringLiteral("x"), url}),
                  0);
        // A null array means that no file is stored, which differs from storing an empty one.
        if (!c.stored.isNull()) {
            const QString file = world.root() + QStringLiteral("/stored.ini");
            writeBytes(file, c.stored);
            ASSERT_EQ(svnTool(configDir,
                              {QStringLiteral("import"), QStringLiteral("-m"), QStringLiteral("x"),
                               file, url + u'/' + name("13") + QStringLiteral(".ini")}),
                      0);
        }
        // Taken after the commits that prepare the case, so that just those of the upload are
        // counted.
        const int before = youngestRevision();

        ASSERT_TRUE(upload()) << why();
        EXPECT_EQ(member("SetKoa", "13"), c.expected);
        EXPECT_EQ(youngestRevision(), before + c.commits);
        // The local copy has to agree with the repository, whether the file was fetched, changed
        // or new.
        EXPECT_EQ(readBytes(setInfo() + QStringLiteral("/SetKoa/%1/%1.ini").arg(name("13"))),
                  c.expected);
        EXPECT_EQ(status(), QByteArray());
    }
}

TEST_F(DMUploadTest, UnversionedFileForcesAFreshSetInfo) {
    listedJudoMember();
    ASSERT_TRUE(upload()) << why();
    const QString stray = setInfo() + QStringLiteral("/SetKoa/%1/stray.txt").arg(name("13"));
    writeBytes(stray, "left behind\n");
    const int before = youngestRevision();

    // The leftover file is logged as an error, but the upload recovers by deleting the folder and
    // fetching it again, so it still succeeds.
    ASSERT_TRUE(upload()) << why();
    EXPECT_TRUE(
        logged(QStringLiteral("[ERROR]  SVN管理外のフォルダ・ファイルがローカルに存在します。")));
    EXPECT_TRUE(logged(
        QStringLiteral("[INFO]  フォルダ・ファイルに不整合があるため、フォルダを削除します。(%1)")
            .arg(program + QStringLiteral("/setInfo"))));
    EXPECT_FALSE(QFileInfo::exists(stray));
    // The working copy's database shows that the folder was checked out again and not merely
    // emptied.
    EXPECT_TRUE(QFileInfo(setInfo() + QStringLiteral("/.svn/wc.db")).isFile());
    EXPECT_EQ(readBytes(setInfo() + QStringLiteral("/SetKoa/%1/%1.ini").arg(name("13"))),
              kWindows10);
    // The fetched file already holds the current text, so there is nothing to commit.
    EXPECT_EQ(youngestRevision(), before);
    EXPECT_EQ(status(), QByteArray());
}

TEST_F(DMUploadTest, MemberFolderLeftAddedByAKilledRunIsFetchedAfresh) {
    listedJudoMember();
    // Depth "immediates" brings SetKoa as an empty folder, in which the member's folder can then
    // be made by hand.
    ASSERT_EQ(svnTool(configDir, {QStringLiteral("checkout"), QStringLiteral("--depth"),
                                  QStringLiteral("immediates"),
                                  repositoryRoot() + QStringLiteral("setInfo"), setInfo()}),
              0);
    const QString folder = setInfo() + QStringLiteral("/SetKoa/") + name("13");
    writeBytes(folder + u'/' + name("13") + QStringLiteral(".ini"),
               "[SMK]\r\nosver=Windows10未満,6.1.7601\r\n");
    // Added but not committed, the state in which a run killed between the two steps leaves the
    // working copy.
    ASSERT_EQ(svnTool(configDir, {QStringLiteral("add"), folder}), 0);

    ASSERT_TRUE(upload()) << why();
    EXPECT_TRUE(logged(
        QStringLiteral("[INFO]  フォルダ・ファイルに不整合があるため、フォルダを削除します。(%1)")
            .arg(program + QStringLiteral("/setInfo"))));
    // The file left behind named an older Windows; the repository must get the current one, so the
    // leftover was not committed as it stood.
    EXPECT_EQ(member("SetKoa", "13"), kWindows10);
    EXPECT_EQ(status(), QByteArray());
}

TEST_F(DMUploadTest, PracticeApplicationUseWritesItsOwnSectionAndNoLog) {
    listedJudoMember();
    // Selects the calling mode under which the upload writes the other section and logs nothing
    // about members, as checked below.
    SvnSetCallerMode(true);
    TSvnPrm prm;
    prm.svnExePath = program + QStringLiteral("/subversion\\svn.exe");
    prm.svnServer = svnTEST;
    prm.svnWorkDirRoot = program + u'/';
    VersionCom->InitModuleVerup();
    const bool ok = FDMUpload->UploadKaiinDataSmk(prm);
    // Switched back before the first check, because a failing ASSERT leaves the test at once and
    // the mode would carry over to the tests after it.
    SvnSetCallerMode(false);

    ASSERT_TRUE(ok);
    // Same value, but under the section "[REVEZOR]" in place of "[SMK]".
    EXPECT_EQ(member("SetKoa", "13"), QByteArray("[REVEZOR]\r\nosver=Windows10,10.0.19045\r\n"));
    EXPECT_EQ(loggedCount(QStringLiteral("施術者情報")), 0);
    EXPECT_EQ(loggedCount(QStringLiteral("Kaiinフォルダ")), 0);
}

TEST_F(DMUploadTest, WorkingCopyLeftLockedByAKilledRunIsCleanedUp) {
    listedJudoMember();
    ASSERT_TRUE(upload()) << why();
    // Must come after a successful upload, since it needs a working copy to lock.
    ASSERT_TRUE(leaveWorkingCopyLocked(setInfo()));
    // Gives the second upload something to commit, so it cannot succeed without getting past the
    // lock.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.22631"));

    ASSERT_TRUE(upload()) << why();
    // The number before the command is the client's exit code, so this line also says that the
    // cleanup succeeded.
    EXPECT_TRUE(
        logged(QStringLiteral("[INFO]  0 cleanup ") + program + QStringLiteral("/setInfo")));
    EXPECT_EQ(member("SetKoa", "13"), kWindows11);
    EXPECT_EQ(status(), QByteArray());
}

TEST_F(DMUploadTest, FailedCheckoutOfAFreshSetInfoFailsTheUpload) {
    listedJudoMember();
    ASSERT_TRUE(upload()) << why();
    // Makes the upload throw setInfo away, so that it needs a fresh checkout.
    writeBytes(setInfo() + QStringLiteral("/stray.txt"), "left behind\n");
    // A client that cannot check out, and does everything else.
    const QString client = program + QStringLiteral("/subversion/svn.exe");
    QFile::remove(client);
    writeStandIn(client, QStringLiteral("wrap\n%1\nco=1").arg(svnClient()));

    EXPECT_FALSE(upload());
    EXPECT_TRUE(logged(QStringLiteral("[INFO]  1 co ") + program + QStringLiteral("/setInfo")));
    // The unversioned file was reported, but it is not why the upload failed.
    EXPECT_EQ(errMsg, QStringLiteral("データ設定に失敗しました。"));
    // The old folder was already deleted when the checkout failed, and no half-made one may stay
    // behind.
    EXPECT_FALSE(QFileInfo::exists(setInfo()));
}

TEST_F(DMUploadTest, OnlyTheAddOfANewMemberIsRetriedAfterARejectedCommit) {
    // The pause before the retry takes no time.
    platform::TestClock clock;
    listedJudoMember();
    // While a file exists at this path, the test server rejects a commit; it is gone after one
    // rejection, so the retry gets through.
    const QString flag = qEnvironmentVariable("SMK_TEST_SVN_REJECT_FLAG");
    writeBytes(flag, "");

    ASSERT_TRUE(upload()) << why();
    EXPECT_FALSE(QFileInfo::exists(flag));
    EXPECT_TRUE(logged(QStringLiteral("[INFO]  Addに失敗したため、リトライします。")));
    EXPECT_EQ(member("SetKoa", "13"), kWindows10);
    EXPECT_EQ(status(), QByteArray());

    // A changed file that the server refuses is not retried.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.22631"));
    writeBytes(flag, "");
    EXPECT_FALSE(upload());
    EXPECT_EQ(errMsg, QStringLiteral("データ設定に失敗しました。"));
    // Still the one line from the first upload, so the refused change caused no second retry.
    EXPECT_EQ(loggedCount(QStringLiteral("リトライ")), 1);
    EXPECT_TRUE(logged(QStringLiteral("[ERROR]  データ設定に失敗しました。")));
    // The new Windows version has not reached the repository.
    EXPECT_EQ(member("SetKoa", "13"), kWindows10);
    // The refused change is not lost: the next run still sees it and brings it in.
    ASSERT_TRUE(upload()) << why();
    EXPECT_EQ(member("SetKoa", "13"), kWindows11);
}

TEST_F(DMUploadTest, RefusingOrUnreachableRepositoryFailsTheUpload) {
    // Nothing listens on this port, so the connection is refused instead of timing out.
    const QString down = QStringLiteral("https://localhost:%1/repos/smk/").arg(closedPort());
    const struct {
        const char* cause;
        QString root;
        QString password;
    } cases[] = {{"wrong password", repositoryRoot(), QStringLiteral("wrong-secret")},
                 {"server down", down, kPassword}};
    listedJudoMember();
    const int before = youngestRevision();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        SvnSetRepositoryRoots(c.root, c.root);
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("password"), c.password);
        // The log keeps growing over the cases; this length lets the checks below look at the
        // lines of the present one.
        const qsizetype lines = log().size();

        EXPECT_FALSE(upload());
        EXPECT_EQ(errMsg, QStringLiteral("データ設定初期化に失敗しました。"));
        const QStringList added = log().mid(lines);
        // Guards the index size() - 2 below.
        ASSERT_GE(added.size(), 2);
        // The last two lines must come in this order: first the check that failed, then the
        // message the caller gets.
        EXPECT_TRUE(added[added.size() - 2].endsWith(
            QStringLiteral("[ERROR]  【SVNフォルダ・ファイル登録チェックエラー】")));
        EXPECT_TRUE(
            added.last().endsWith(QStringLiteral("[ERROR]  データ設定初期化に失敗しました。")));
    }
    // Both cases together must leave the repository and the disk as they were.
    EXPECT_EQ(youngestRevision(), before);
    EXPECT_FALSE(QFileInfo::exists(setInfo()));
}

TEST_F(DMUploadTest, NothingIsUploadedWhenNothingApplies) {
    // Used as the content of either file. It has no ForceKaiinUpload, the entry that lets a
    // company machine upload.
    const QByteArray override = "[setting]\r\nOrganization=1\r\nValidUser=1\r\n";
    const char* const clinic = "reception.clinic.example";
    const struct {
        const char* cause;
        bool clinicNumber;
        bool listed;
        QByteArray kaiinTemp;
        QByteArray inCompany;
        // The two company names differ in upper and lower case, and both have to be recognised.
        const char* computer;
    } cases[] = {
        {"not a listed member", true, false, {}, {}, clinic},
        {"temporary override present", true, false, override, {}, clinic},
        {"no clinic number", false, true, {}, {}, clinic},
        {"in-company", true, true, {}, {}, "DEV07.Corp.Soramek.JP"},
        {"in-company test without force", true, true, {}, override, "dev07.corp.soramek.jp"},
    };
    // Any Subversion command would fail.
    QFile::remove(program + QStringLiteral("/subversion/svn.exe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        newClinic();
        // The list line then reads "13,,01234" and agrees with the member, so it is the missing
        // clinic number that stops the upload, not the list.
        if (!c.clinicNumber)
            sjcd.clear();
        judoMember();
        memberLists(c.listed ? "13," + sjcd.toLatin1() + ",01234\r\n" : "");
        for (const auto& [file, text] : {std::pair{"kaiinTemp.ini", c.kaiinTemp},
                                         std::pair{"TestInCompany.ini", c.inCompany}}) {
            const QString path = program + u'/' + QString::fromLatin1(file);
            // Removes what the previous case wrote; a null text means that the file is absent in
            // this case.
            QFile::remove(path);
            if (!text.isNull())
                writeBytes(path, text);
        }
        platform::setOverrideForTests(platform::Override::ComputerName,
                                      QString::fromUtf8(c.computer));

        // Having nothing to upload is a success: no message, no error in the log and no working
        // copy.
        EXPECT_TRUE(upload()) << errMsg.toStdString();
        EXPECT_EQ(errMsg, QString());
        EXPECT_FALSE(QFileInfo::exists(setInfo()));
        EXPECT_EQ(loggedCount(QStringLiteral("[ERROR]")), 0);
    }
}

TEST_F(DMUploadTest, InCompanyTestUploadsToTheTestRepositoryOnlyWhenForced) {
    // Both sides with the same numbers and association: one member.
    judoMember();
    // Gives prefecture 13 and practitioner 01234 like the judo-therapy number "131234", with the
    // same clinic number.
    acupunctureMember(QStringLiteral("1301234"));
    memberLists("13," + sjcd.toLatin1() + ",01234\r\n");
    // The same settings as in the test above plus ForceKaiinUpload=1, which makes the difference
    // here.
    writeBytes(program + QStringLiteral("/TestInCompany.ini"),
               "[setting]\r\nOrganization=1\r\nValidUser=1\r\nForceKaiinUpload=1\r\n");
    platform::setOverrideForTests(platform::Override::ComputerName,
                                  QStringLiteral("dev07.corp.soramek.jp"));

    // Against the production root the test file allows nothing.
    TSvnPrm production;
    production.svnExePath = program + QStringLiteral("/subversion\\svn.exe");
    production.svnServer = svnPRO;
    production.svnWorkDirRoot = program + u'/';
    // Succeeds without doing anything, which the absent setInfo folder proves.
    EXPECT_TRUE(FDMUpload->UploadKaiinDataSmk(production));
    EXPECT_FALSE(QFileInfo::exists(setInfo()));

    // Goes through upload(), which uses the test repository, where the force entry counts.
    ASSERT_TRUE(upload()) << why();
    EXPECT_EQ(member("SetKoa", "13"), kWindows10);
    // The two rows lead to one member folder, so it is handled and logged once.
    EXPECT_EQ(loggedCount(QStringLiteral("Kaiinフォルダ：")), 1);
}

TEST_F(DMUploadTest, EngineFailuresEndTheUpload) {
    judoMember();
    const QString data = program + QStringLiteral("/data");
    // No member lists were written here, so the setup of the shared module fails before any
    // Subversion work.
    EXPECT_FALSE(upload());
    EXPECT_EQ(errMsg, QStringLiteral("【起動情報】共通モジュールの環境設定に失敗しました。("
                                     "ファイルが存在しません(%1/listKoa.csv))")
                          .arg(data));
    // The log must carry the same text as the message handed to the caller.
    EXPECT_TRUE(logged(QStringLiteral("[ERROR]  ") + errMsg));
    EXPECT_FALSE(QFileInfo::exists(setInfo()));
}

} // namespace
