// smk_bench_window_start <idle-ms> <program> [arguments...]
//
// Starts the program on the X display and measures, from just before the start, the time until
// the X server maps its first top-level window (pop-ups excluded); then waits <idle-ms> and
// reads the program's resident memory (VmRSS), ends it and prints one line:
//   shown_ms=<milliseconds> rss_kib=<KiB>
// Exit code 1 when the program ends, or shows nothing within a minute, first.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void end(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (!running(pid))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <idle-ms> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const int idleMs = std::atoi(argv[1]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "smk_bench_window_start: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Every map of a child of the root window is reported to us.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(
                c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)),
            &std::free);
        error) {
        std::fprintf(stderr, "smk_bench_window_start: cannot watch the root window\n");
        return 1;
    }

    const auto start = Clock::now();
    pid_t pid = -1;
    if (const int rc = posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ); rc != 0) {
        std::fprintf(stderr, "smk_bench_window_start: cannot start %s: %s\n", argv[2],
                     std::strerror(rc));
        return 1;
    }

    double shownMs = -1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (shownMs < 0 && Clock::now() - start < std::chrono::minutes(1) && running(pid)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect && shownMs < 0)
                shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::free(event);
        }
        if (shownMs < 0)
            poll(&fd, 1, 100);
    }
    if (shownMs < 0) {
        std::fprintf(stderr, "smk_bench_window_start: %s showed no window\n", argv[2]);
        if (running(pid))
            end(pid);
        xcb_disconnect(c);
        return 1;
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long rss = running(pid) ? residentKiB(pid) : -1;
    if (rss >= 0)
        end(pid);
    xcb_disconnect(c);
    if (rss < 0) {
        std::fprintf(stderr, "smk_bench_window_start: %s ended while idle\n", argv[2]);
        return 1;
    }
    std::printf("shown_ms=%.1f rss_kib=%ld\n", shownMs, rss);
    return 0;
}
