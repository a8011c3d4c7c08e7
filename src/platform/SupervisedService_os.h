#pragma once

#include <QString>
#include <QStringList>

// Internal to the platform layer: what the operating system's part of the supervised service
// (SupervisedService_linux.cpp) provides. Windows has none: there the service control manager
// runs the services.
namespace platform::os {

enum class ServerProcess { Gone, Other, Server };
// Whether `pid` is the server installed with `iniPath` (its my.ini): mariadbd run on that file.
// Right after the start it may still be the starter (not yet the server program); a live process
// of another program or of another my.ini is someone else's, whatever pid file names it.
ServerProcess serverProcess(qint64 pid, const QString& iniPath);
// Whether process `pid` itself holds a socket listening on TCP `port`: another program that
// listens there is not the server.
bool listensOn(qint64 pid, int port);

// The server program, and the arguments it needs for the user we run as.
QString serverProgram();
QStringList serverUserArguments();

// Asks the process to end (it may clean up first), or ends it at once.
void askProcessToEnd(qint64 pid);
void terminateProcess(qint64 pid);

} // namespace platform::os
