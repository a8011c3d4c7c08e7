#pragma once

#include <QString>
#include <functional>

// Named mutexes and top-level window classes of this user's session.
//
// On Windows these are the kernel's named mutexes and a hidden window of the registered class,
// which FindWindow finds and a window message restores. Elsewhere:
//
// A named mutex is an exclusive advisory lock on the file <runtime folder>/<name>.mutex, held by
// the open handle of its creator. The runtime folder is $XDG_RUNTIME_DIR/soramek, else
// <temp>/soramek-<euid>; it is used only when it is a folder of mode 0700 owned by this user, so
// nobody else can hold our mutexes or plant files there. The lock goes with the process, so a
// crashed holder never leaves a stale mutex behind.
//
// A window class registered by a running program listens on a local socket named after the class;
// "restoring" a class asks that program to restore and raise its window.
namespace platform {

#ifndef _WIN32
// Created when missing; empty (with a warning) when it cannot be made or is refused.
QString runtimeFolder();
#endif

// Failed: no mutex could be made (refused folder, a link in place of the lock file); a warning
// says why.
enum class MutexResult { Created, AlreadyExists, Failed };
// Creates (or opens) the named mutex and keeps its handle until the process ends.
MutexResult createNamedMutex(const QString& name);
// Whether any process holds the named mutex (the mutex is not created).
bool namedMutexExists(const QString& name);

// Makes this process answer restore requests for `windowClass` by calling `restore`. The
// registration lives until the process ends or it is registered again.
bool registerWindowClass(const QString& windowClass, std::function<void()> restore);
// Asks the program that registered `windowClass` to restore its window and waits for its answer
// (bounded). False when no such window exists.
bool restoreWindowOfClass(const QString& windowClass);

} // namespace platform
