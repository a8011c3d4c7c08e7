#pragma once

#include "FakeUiServices.h"
#include "TestSupport.h"
#include "launcher/KOASMKMain.h"
#include "versionup/VersionUpCom.h"

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <ostream>

// A workstation for the launcher: the test server as its database service (with the practice
// tables emptied and "BDE_CONT" without the exclusion column), "data" with JHVer.ini and empty
// member lists, and practitioners as the test adds them. The window is created in this process
// after the main log is opened at INFO, offscreen, with message boxes answered by FakeUiServices;
// the shell opens through the opener stand-in, which records what it was given.
class LauncherWorld : public TestWorld {
public:
    LauncherWorld();
    ~LauncherWorld();

    enum Discipline { Judo, Acupuncture };
    // A practitioner with the membership code `kacd` in `database` ("jdata": the main one, whose
    // claims program this installs and whose database it marks as migrated).
    void practitioner(Discipline discipline, const QString& kacd,
                      const QString& database = QStringLiteral("jdata"));
    // A main practitioner of `organization` who is in that association's member list, so the
    // workstation takes part (FValidExec): a judo-therapy member of the cooperative, an
    // acupuncture member of the partner; orzNone gives a judo-therapy practitioner of no
    // association.
    void association(TOrganization organization);
    // A switching-system workstation (JHKConnect.ini); "BDE_CONT" holds 01 (judo therapy, the
    // judo-therapy folder) and 02 (acupuncture); their members are up to the test.
    void switchingSystem();
    // The news file "お知らせ.csv" in the code page: the column-name line, then the rows.
    void writeNews(const QList<QStringList>& rows);
    void writeData(const QString& name, const QByteArray& bytes);
    // SQL as the application account, through the server's command-line client; the rows it
    // printed, tab-separated.
    static QString sql(const QString& statements);

    TKOAMainForm& createWindow();
    // The program's shutdown: the window, EndModuleVerup and the engine, the database modules.
    void releaseWindow();

    // Log lines from the `from`th on, without their time stamps ("[INFO]  ..." and on).
    QStringList logEntries(int from = 0) const;

    std::unique_ptr<TKOAMainForm> window;
    OpenerStandIn opener{root() + QStringLiteral("/opener")};
    ScopedFakeUi ui;
};

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A left click as the window system delivers it: to the window, at `at` of `widget` (its centre
// by default), so that the widget under the pointer and its parents see it as on screen.
void mouseClick(QWidget* widget, QPoint at = {});

// The launcher program, started in the test's world with `arguments`, offscreen.
std::unique_ptr<QProcess> startLauncher(const TestWorld& world, const QStringList& arguments = {});
