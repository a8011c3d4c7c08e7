#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the test helper's modes (TestHelperMain.cpp) need of the system, from its part of the
// helper (TestHelper_linux.cpp, TestHelper_windows.cpp).
namespace helper {

// A mode: its further arguments in, its exit code out.
using ModeFunction = int (*)(const QStringList& arguments);
struct Mode {
    const char* name;
    int arguments; // how many further arguments it needs at least
    ModeFunction run;
};

// The modes only this system has; empty names end the list.
extern const Mode systemModes[];

// Appends in one write, as the shell's ">>" does: copies running side by side do not overwrite
// each other's lines.
bool appendTo(const QString& path, const QByteArray& bytes);
// Holds the file (created when missing) the way a running program holds its files, until the
// process ends: an exclusive lock, on Windows no sharing.
bool holdFile(const QString& path);
// The show state the program was started with, "none" when it was given none.
QString showState();
// The path of the file its standard output goes to.
QString standardOutputPath();
// Ends the process with the full value `code` where the system has one.
[[noreturn]] void exitWith(quint32 code);

} // namespace helper
