// The Windows parts of the platform layer, against the system itself (under Wine in CI).
#include "PlatformFixtures.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/OwnPrograms.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/ServiceControl.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"
#include "platform/VersionResource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <gtest/gtest.h>
#include <windows.h>

using namespace platform;

// The test support's bridge to Linux programs: what the database client and svn rely on.
TEST_F(ProcessTest, TheLinuxBridgeRelaysArgumentsStandardHandlesAndExitCode) {
    // Makes a Windows program at this path that passes its call on to /bin/sh; the blank in the
    // folder's name tests the quoting on the way.
    writeBridge(QStringLiteral("C:/bridge dir/sh.exe"), {QStringLiteral("/bin/sh")});
    const QString out = world.root() + QStringLiteral("/out.txt");
    const QString errors = world.root() + QStringLiteral("/errors.txt");
    // Input takes two routes into the child, a pipe and a file, and both must come through the
    // bridge alike.
    for (const bool pipe : {true, false}) {
        ProcessRequest request;
        // The script copies its input, prints its folder, writes two arguments to standard error
        // and ends with 7. After -c and the script, sh takes the next argument as $0, hence the
        // extra "sh"; the --file argument is $1 and the quoted text is $2.
        request.arguments = {QStringLiteral("C:/bridge dir/sh.exe"),
                             QStringLiteral("-c"),
                             QStringLiteral("cat; pwd; echo \"$1\" \"$2\" >&2; exit 7"),
                             QStringLiteral("sh"),
                             QStringLiteral("--file=C:\\bridge dir\\x"),
                             QStringLiteral("合 \"q\"")};
        request.workingFolder = QStringLiteral("C:\\bridge dir");
        if (pipe) {
            request.standardInputData = QByteArray("from a pipe\n");
        } else {
            writeBytes(world.root() + QStringLiteral("/in.txt"), "from a file\n");
            request.standardInputFile = world.root() + QStringLiteral("/in.txt");
        }
        request.standardOutputFile = out;
        request.standardErrorFile = errors;
        EXPECT_EQ(runProcess(request), 7);
        const QStringList lines = QString::fromUtf8(readBytes(out)).split(u'\n');
        // Two lines that each end in a line break split into three parts, the last one empty. The
        // check also guards the indexing below.
        ASSERT_EQ(lines.size(), 3) << readBytes(out).toStdString();
        EXPECT_EQ(lines[0], pipe ? QStringLiteral("from a pipe") : QStringLiteral("from a file"));
        // pwd prints the Linux form of C:\bridge dir. Its beginning depends on where the drive
        // lies, so only the end and the leading slash are compared.
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral("/bridge dir"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].startsWith(u'/'));
    }
    // The path inside an option is translated as well: --file=C:\bridge dir\x arrives as --file=/
    // and so on up to /bridge dir/x. The second argument keeps its quotes and its Japanese
    // character.
    const QString said = QString::fromUtf8(readBytes(errors));
    EXPECT_TRUE(said.contains(QStringLiteral("/bridge dir/x 合 \"q\"\n"))) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("--file=/"))) << said.toStdString();

    // Discarded output goes nowhere; the exit code is the command's low byte.
    ProcessRequest request;
    request.arguments = {QStringLiteral("C:/bridge dir/sh.exe"), QStringLiteral("-c"),
                         QStringLiteral("echo lost; exit 300")};
    request.standardOutputFile = nullDevice();
    // A Linux exit status has eight bits: 300 is 256 + 44, so 44 comes back.
    EXPECT_EQ(runProcess(request), 300 & 0xff);
}

// The helper's "load" mode tries to load a DLL by its bare name, with or without the restricted
// search, and its exit code says whether that worked.
TEST_F(ProcessTest, DllsPlantedInTheCurrentFolderOrOnPathAreNotLoaded) {
    const QString current = world.root() + QStringLiteral("/current");
    const QString onPath = world.root() + QStringLiteral("/on path");
    // The same DLL gets two names in two folders, so each name can be found by one route only: the
    // current folder or the PATH.
    copyProgram(QStringLiteral(SMK_PLANTED_DLL), current + QStringLiteral("/smkcurrent.dll"));
    copyProgram(QStringLiteral(SMK_PLANTED_DLL), onPath + QStringLiteral("/smkpath.dll"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QDir::toNativeSeparators(onPath).toUtf8() + ';' + savedPath);
    // Puts PATH back on every way out of the test, since later tests share this environment.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", savedPath); });
    struct {
        const char* dll;
        const char* restricted;
        // The exit code expected from the helper: 1 when the DLL was loaded, 0 when it was not.
        // Without the two rows expecting 1, a DLL that could never load would make the others
        // pass.
        int loaded;
    } cases[] = {
        // Without the programs' restriction the plants work, as the first two show.
        {"smkcurrent.dll", "0", 1},
        {"smkpath.dll", "0", 1},
        {"smkcurrent.dll", "1", 0},
        {"smkpath.dll", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dll) + " restricted " + c.restricted);
        ProcessRequest request;
        request.arguments = {helper, QStringLiteral("load"), QString::fromLatin1(c.restricted),
                             QString::fromLatin1(c.dll)};
        // This becomes the child's current folder, where smkcurrent.dll lies; the changed PATH
        // reaches the child through its inherited environment.
        request.workingFolder = current;
        EXPECT_EQ(runProcess(request), c.loaded);
    }
}

TEST_F(ProcessTest, AFontResourceIsAddedToTheSystemsTable) {
    const QString font = QStringLiteral("C:/ipag.ttf");
    // QFile::copy does not overwrite and its result is not looked at; the next line checks only
    // that the font is there, whichever way it came.
    QFile::copy(QStringLiteral("C:/windows/Fonts/ipag.ttf"), font);
    ASSERT_TRUE(QFile::exists(font));
    ASSERT_TRUE(
        createScalableFontResource(QStringLiteral("C:\\ipag.fot"), QStringLiteral("C:\\ipag.ttf")));
    // A second resource file at the same place replaces the first.
    ASSERT_TRUE(
        createScalableFontResource(QStringLiteral("C:\\ipag.fot"), QStringLiteral("C:\\ipag.ttf")));
    EXPECT_TRUE(addFontResource(QStringLiteral("C:\\ipag.fot")));
    // A resource file that does not exist must be reported as a failure, so that a caller can tell
    // the font was not added.
    EXPECT_FALSE(addFontResource(QStringLiteral("C:\\none.fot")));
}

TEST_F(FilesTest, ReadOnlyFilesAndFoldersAreRefused) {
    writeBytes(path(QStringLiteral("a")), "new");
    writeBytes(path(QStringLiteral("b")), "old");
    // wchar_t has 16 bits on Windows, so QString's UTF-16 data can be passed as it is. The
    // temporary string lives until the call has returned.
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(
                           QDir::toNativeSeparators(path(QStringLiteral("b"))).utf16()),
                       FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(deleteFile(path(QStringLiteral("b"))).error, FileError::AccessDenied);
    // Replaces the attributes and so clears the read-only one; the copy over the same file then
    // succeeds.
    EXPECT_TRUE(setArchiveOnly(path(QStringLiteral("b"))));
    EXPECT_TRUE(copyFile(path(QStringLiteral("a")), path(QStringLiteral("b"))).ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("b"))), QByteArray("new"));
    QDir().mkpath(path(QStringLiteral("folder")));
    // Windows answers an attempt to delete or copy a folder as a file with access denied, the same
    // class as for a read-only file.
    EXPECT_EQ(deleteFile(path(QStringLiteral("folder"))).error, FileError::AccessDenied);
    EXPECT_EQ(copyFile(path(QStringLiteral("folder")), path(QStringLiteral("c"))).error,
              FileError::AccessDenied);
    QByteArray data;
    EXPECT_TRUE(readWholeFile(path(QStringLiteral("b")), &data).ok());
    EXPECT_EQ(data, QByteArray("new"));
    // Reading a missing file is told apart from a refused one, as NotFound.
    EXPECT_EQ(readWholeFile(path(QStringLiteral("none")), &data).error, FileError::NotFound);
}

TEST(Registry, TheTwoViewsAreSeparateAndNamesIgnoreCase) {
    const QString key = QStringLiteral("SOFTWARE\\Soramek Test\\Sub");
    // Clears what an interrupted run may have left, in both views; otherwise the checks for absent
    // keys could fail.
    for (const RegistryView view : {RegistryView::Bits32, RegistryView::Bits64})
        registryDeleteKey(view, QStringLiteral("SOFTWARE\\Soramek Test"));
    ASSERT_TRUE(registryCreateKey(RegistryView::Bits32, key));
    // A leading backslash is accepted and case does not matter, for the key here and for the
    // value's name below.
    EXPECT_TRUE(
        registryKeyExists(RegistryView::Bits32, QStringLiteral("\\software\\soramek test\\SUB")));
    // On 64-bit Windows, SOFTWARE is kept separately for 32-bit and 64-bit programs, so a key made
    // in one view must not appear in the other.
    EXPECT_FALSE(registryKeyExists(RegistryView::Bits64, key));
    EXPECT_TRUE(registryWriteString(RegistryView::Bits32, key, QStringLiteral("Path"),
                                    QStringLiteral("C:\\カナリエ")));
    EXPECT_EQ(registryReadString(RegistryView::Bits32, key, QStringLiteral("PATH")),
              QStringLiteral("C:\\カナリエ"));
    EXPECT_FALSE(registryReadString(RegistryView::Bits32, key, QStringLiteral("none")));
    // Writing does not create the key: in the 64-bit view it is missing, so the call fails.
    EXPECT_FALSE(registryWriteString(RegistryView::Bits64, key, QStringLiteral("Path"),
                                     QStringLiteral("x")));
    // Deleting the parent takes Sub with it, as the next check shows.
    EXPECT_TRUE(registryDeleteKey(RegistryView::Bits32, QStringLiteral("SOFTWARE\\Soramek Test")));
    EXPECT_FALSE(registryKeyExists(RegistryView::Bits32, key));
    // Deleting a key that is already gone counts as success, which also lets the clean-up at the
    // start run on a fresh system.
    EXPECT_TRUE(registryDeleteKey(RegistryView::Bits32, QStringLiteral("SOFTWARE\\Soramek Test")));
}

TEST(SystemInfo, TheSystemAnswers) {
    const OsVersionInfo v = osVersion();
    EXPECT_GE(v.majorVersion, 6);
    EXPECT_GT(v.buildNumber, 0);
    wchar_t name[256] = {};
    // The size goes in as the buffer's length in characters, not bytes, and comes back as the
    // length of the name.
    DWORD size = 256;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    // GetComputerNameW gives the NetBIOS name, which may be cut short and in capitals and has no
    // domain. The full name is therefore only required to begin with it, whatever the case.
    EXPECT_TRUE(fullComputerName().startsWith(QString::fromWCharArray(name), Qt::CaseInsensitive));
    EXPECT_EQ(ansiCodePage(), 932);
}

TEST(VersionResource, OurProgramsCarryTheirResources) {
    const auto resource = VersionResource::load(QStringLiteral(SMK_TEST_PROGRAMS "/KOAUpdate.exe"));
    ASSERT_TRUE(resource);
    // One translation entry: language 0x0411, Japanese, with code page 932.
    EXPECT_EQ(resource->translations(), (QList<QPair<quint16, quint16>>{{0x0411, 932}}));
    // The block's name is that pair in hexadecimal, four digits each: 0411, then 932 as 03A4. A
    // different translation would need a different block name.
    const QString block = QStringLiteral("\\StringFileInfo\\041103A4\\");
    EXPECT_EQ(resource->queryString(block + QStringLiteral("InternalName")),
              QStringLiteral("KOAUpdate"));
    // Compared with the constants in the code, so that the resources and the program's own idea of
    // itself cannot drift apart.
    EXPECT_EQ(resource->queryString(block + QStringLiteral("FileDescription")),
              QString::fromUtf8(own::KOAUpdate.fileDescription));
    EXPECT_EQ(resource->queryString(block + QStringLiteral("ProductVersion")),
              QString::fromUtf8(own::KOAUpdate.version));
    EXPECT_EQ(resource->queryString(block + QStringLiteral("LegalCopyright")),
              QString::fromUtf8(own::legalCopyright));
    EXPECT_FALSE(resource->queryString(block + QStringLiteral("NoSuchEntry")));
    EXPECT_FALSE(VersionResource::load(QStringLiteral(SMK_TEST_PROGRAMS "/Other.exe")));
}

TEST(ServiceControl, TheServiceControlManagerStartsAndStopsAService) {
    ServiceControl& scm = serviceControl();
    EXPECT_TRUE(scm.available());
    // An unknown service gives no state at all, which differs from ServiceStopped for one that is
    // installed.
    EXPECT_FALSE(scm.queryState(QStringLiteral("SoramekNoSuchService")));

    // Full access is needed to create a service, so the test stops at the next line where the
    // account lacks that right.
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_TRUE(manager);
    // The path is quoted because the manager parses this as a command line and a folder may
    // contain blanks. The helper then runs as a service under the given name.
    const QString command =
        QStringLiteral("\"%1\" service SoramekTestService").arg(QDir::toNativeSeparators(helper));
    // Started on demand only, so it is still stopped when its state is first queried below.
    const SC_HANDLE service =
        CreateServiceW(manager, L"SoramekTestService", L"SoramekTestService", SERVICE_ALL_ACCESS,
                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                       reinterpret_cast<const wchar_t*>(command.utf16()), nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    ASSERT_TRUE(service);
    EXPECT_EQ(scm.queryState(QStringLiteral("SoramekTestService")), ServiceStopped);
    int pumps = 0;
    QString error;
    EXPECT_TRUE(scm.start(QStringLiteral("SoramekTestService"), &error, [&] { ++pumps; }))
        << error.toStdString();
    // Queried right after start() with no wait in between: start() must return only once the
    // service is running. The same holds for stop() and the stopped state.
    EXPECT_EQ(scm.queryState(QStringLiteral("SoramekTestService")), ServiceRunning);
    EXPECT_TRUE(scm.stop(QStringLiteral("SoramekTestService"), &error)) << error.toStdString();
    EXPECT_EQ(scm.queryState(QStringLiteral("SoramekTestService")), ServiceStopped);
    EXPECT_FALSE(scm.start(QStringLiteral("SoramekNoSuchService"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Deletion only marks the service. Windows removes it once it has stopped and its last handle
    // is closed, so the handles are closed straight afterwards.
    DeleteService(service);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}
