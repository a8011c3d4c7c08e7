/*
 * Starts programs through posix_spawn for process requests and through QProcess's detached start
 * for opening files and URLs. A request is resolved to a program path first, then turned into
 * argument and environment arrays, file actions and signal attributes, which take effect in the
 * child before the program runs. The parent afterwards either polls for the child's end in short
 * slices or leaves the reaping to a background thread. Opening a target runs it when it is an
 * executable file and otherwise hands it to the desktop's opener. The Windows-only preparation
 * steps are empty here.
 */
#include "platform/DrivePath.h"
#include "platform/Process_os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// nanosleep writes the time left back into `ts`, so a sleep cut short by a signal resumes instead
// of starting over. 1500 ms becomes 1 s and 500000000 ns, which keeps the nanoseconds below the
// one second that nanosleep accepts.
void sleepMs(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Takes the raw status of waitpid(): exit(3) gives 3, a child killed by SIGKILL (9) gives 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

// Nothing is searched between the running program's folder and the PATH.
QStringList os::systemFolders() {
    return {};
}

int os::startProgram(const ProcessRequest& request, const std::function<void()>& pumpEvents) {
    const ResolvedCommand command = resolveCommand(request);
    if (command.program.isEmpty())
        return -1;
    std::vector<QByteArray> args;
    args.push_back(QFile::encodeName(command.program));
    for (const QString& argument : command.arguments)
        args.push_back(argument.toUtf8());
    // These pointers lead into the byte arrays of `args`, which must stay alive and unchanged
    // until the spawn call returns.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // An inherited SMK_SHOW_STATE is left out of the copy (15 is the length of the name with its
    // "="), so the child finds one entry only: the one of this request.
    std::vector<QByteArray> envStore;
    for (char** e = environ; *e; ++e) {
        if (qstrncmp(*e, "SMK_SHOW_STATE=", 15) != 0)
            envStore.emplace_back(*e);
    }
    envStore.push_back("SMK_SHOW_STATE=" + QByteArray::number(request.showState));
    std::vector<char*> envp;
    envp.reserve(envStore.size() + 1);
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Filled before the child starts, so a child that never reads cannot break the pipe on us.
    int inputPipe[2] = {-1, -1};
    // Null and empty differ here: an empty array that is not null still gets a pipe, and the child
    // reads the end of input at once.
    if (!request.standardInputData.isNull()) {
        if (pipe2(inputPipe, O_CLOEXEC) != 0)
            return -1;
        const QByteArray& data = request.standardInputData;
        // Nobody reads the pipe yet, so a blocking write of more than it holds would wait forever.
        // Non-blocking, it comes back short and the request fails below.
        fcntl(inputPipe[1], F_SETFL, O_NONBLOCK);
        const ssize_t written = write(inputPipe[1], data.constData(), size_t(data.size()));
        // The child sees the end of its input only once every write end is closed.
        close(inputPipe[1]);
        if (written != ssize_t(data.size())) {
            close(inputPipe[0]);
            return -1;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    QByteArray folder;
    if (!request.workingFolder.isEmpty()) {
        folder = QFile::encodeName(mapPath(request.workingFolder));
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    }
    const QByteArray input = QFile::encodeName(mapPath(request.standardInputFile));
    const QByteArray output = QFile::encodeName(mapPath(request.standardOutputFile));
    const QByteArray errors = QFile::encodeName(mapPath(request.standardErrorFile));
    // The pipe wins over an input file when both are set. The copy made on descriptor 0 does not
    // carry the pipe's close-on-exec flag, so it survives into the program.
    if (inputPipe[0] >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], 0);
    else if (!request.standardInputFile.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 0, input.constData(), O_RDONLY, 0);
    if (!request.standardOutputFile.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 1, output.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!request.standardErrorFile.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The three standard handles and nothing else, as on Windows: not the database connection's
    // socket, nor a file another thread has open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Children start with default signal handling whatever the parent set up.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    // A blocked signal stays blocked across exec, so without the empty mask the child would
    // inherit whatever the calling thread blocks.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // The two signal sets above are ignored unless their flags are set.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    // posix_spawn takes argv[0] as a path and does not search the PATH, unlike posix_spawnp. It
    // returns the error number itself, so success is 0.
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent's read end is closed whether or not the spawn succeeded, before either return.
    if (inputPipe[0] >= 0)
        close(inputPipe[0]);
    if (rc != 0)
        return -1;

    if (!request.wait) {
        // Nobody waits for it: reap it in the background so it leaves no zombie.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return 0;
    }
    // A slice ends early when the child ends, so a short command does not cost a whole slice.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    int result = -1;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a mere check, so the waiting happens in the slice below, where events
        // can be pumped.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result = exitCodeOf(status);
            break;
        }
        // An error other than an interruption, such as ECHILD when the child was already reaped
        // elsewhere, leaves no status to read, and the result stays -1.
        if (done < 0 && errno != EINTR)
            break;
        // The pidfd becomes readable when the child ends. Without one, or when poll fails, a plain
        // sleep keeps the loop from spinning; a poll that times out returns 0 and has already used
        // up its 100 ms.
        pollfd ended{pidfd, POLLIN, 0};
        if (pidfd < 0 || poll(&ended, 1, 100) < 0)
            sleepMs(100);
        if (pumpEvents)
            pumpEvents();
    }
    if (pidfd >= 0)
        close(pidfd);
    return result;
}

namespace {

// Hands a document or URL (a native path or the URL itself) to the desktop's opener, not waited
// for; `workingFolder` empty: none given.
bool openDocument(const QString& document, const QString& workingFolder, QString* cause) {
    // Only the PATH: an opener planted in the current folder must not be picked up.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QProcess process;
    if (!opener.isEmpty()) {
        process.setProgram(opener);
        process.setArguments({document});
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        // True means that the opener was started, not that it managed to open the document.
        if (process.startDetached())
            return true;
    }
    if (cause)
        *cause = opener.isEmpty() ? QStringLiteral("xdg-open is not on the PATH")
                                  : process.errorString();
    return false;
}

} // namespace

bool os::shellOpen(const QString& target, const QString& parameters, const QString& folder,
                   QString* cause) {
    const bool url = isUrl(target);
    const QString workingFolder = folder.isEmpty() || url ? QString() : mapPath(folder);
    const QString program = url ? QString() : findProgram(target);
    // A file without execute permission counts as a document, as does a name that leads to no
    // program; `parameters` are not passed on then.
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return openDocument(url ? target : mapPath(target), workingFolder, cause);
    QProcess process;
    process.setProgram(program);
    process.setArguments(splitCommandLine(parameters));
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    if (process.startDetached())
        return true;
    if (cause)
        *cause = process.errorString();
    return false;
}

// std::exit runs the exit handlers and static destructors and flushes the C streams.
void endProcess(int exitCode) {
    std::exit(exitCode);
}

void restrictLoading() {}

void prepareProcess() {}

void prepareApplication() {}

QString nullDevice() {
    return QStringLiteral("/dev/null");
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does but
// belongs to someone else. Zero and negative numbers would address process groups, hence the test
// first.
bool isProcessRunning(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace platform
