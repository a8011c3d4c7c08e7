#pragma once

#include <QString>
#include <QStringList>

// The updater's run between its start-up and its end: the internet check, the switches, the
// working copies below the home folder and the member-data upload.

struct TUpdateRun {
    int resultCode = 0;          // 0, 100, 101, -1, 999 or the code of the last failing command
    bool forcedRun = false;      // "/f"
    bool restartLauncher = true; // cleared by "/n"
};

// The updater from its start to its end: single instance, log, migration check, progress window,
// the run, the launcher's restart, release. The result code, which is the exit code; 0 when
// another updater runs or the database has not been migrated.
int KOAUpdateProgram(const QStringList& arguments);

// The updater's work up to the member-data upload, with the program's `arguments` (the first is
// the program itself): the internet check, the switches and the working copies. It touches no
// window, so it can run on a thread of its own.
TUpdateRun ExecUpdate(const QStringList& arguments);

// The member-data upload of every practitioner; false when it failed.
bool ExecKaiinUpload();

// Copies the launcher's files from "bin" into the home folder and starts the launcher with
// `resultCode` as its only parameter.
void RestartLauncher(int resultCode);
