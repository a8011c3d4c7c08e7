// smk_bench_window_start [--title <text>] <idle-ms> <program> [arguments...]
//
// Starts the program on the X display and measures, from just before the start, the time until
// the X server maps its first top-level window (pop-ups excluded); with --title, the first one
// whose title contains <text>. Then waits <idle-ms> and reads the program's resident memory
// (VmRSS), ends it and prints one line:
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
#include <unordered_set>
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

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr),
        &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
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
    const char* self = argv[0];
    std::string title;
    if (argc > 2 && std::strcmp(argv[1], "--title") == 0) {
        title = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--title <text>] <idle-ms> <program> [arguments...]\n",
                     self);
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
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    // Programs set either name or both: _NET_WM_NAME in UTF-8, WM_NAME in their own encoding.
    const auto titled = [&](xcb_window_t window) {
        return title.empty() || property(c, window, netWmName).find(title) != std::string::npos ||
               property(c, window, XCB_ATOM_WM_NAME).find(title) != std::string::npos;
    };
    // Windows mapped before their title was set; the title may come later.
    std::unordered_set<xcb_window_t> untitled;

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
            xcb_window_t candidate = XCB_WINDOW_NONE;
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    candidate = map->window;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (untitled.count(change->window) &&
                    (change->atom == netWmName || change->atom == XCB_ATOM_WM_NAME))
                    candidate = change->window;
            } else if (type == XCB_UNMAP_NOTIFY) {
                untitled.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            }
            std::free(event);
            if (candidate == XCB_WINDOW_NONE || shownMs >= 0)
                continue;
            if (titled(candidate)) {
                shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            } else if (untitled.insert(candidate).second) {
                const uint32_t propertyMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, candidate, XCB_CW_EVENT_MASK, &propertyMask);
                xcb_flush(c);
                // A title set before the mask took effect would be missed otherwise.
                if (titled(candidate))
                    shownMs =
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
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
