// smk-screenshot <file.png> <seconds>
//
// Waits (up to a minute) until a top-level window is shown on the X display, then <seconds>
// more, and saves the largest shown top-level window as a PNG. Exit code 0 once it is saved.
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The largest mapped child of the root window that is not a pop-up, with its geometry.
std::pair<xcb_window_t, QRect> largestShownWindow(xcb_connection_t* c, xcb_window_t root) {
    std::pair<xcb_window_t, QRect> best{XCB_WINDOW_NONE, {}};
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                       &std::free);
    if (!tree)
        return best;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->override_redirect)
            continue;
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr), &std::free);
        if (!geometry)
            continue;
        const QRect rect(geometry->x, geometry->y, geometry->width, geometry->height);
        if (rect.width() * rect.height() > best.second.width() * best.second.height())
            best = {children[i], rect};
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file.png> <seconds>\n", argv[0]);
        return 2;
    }
    // Only the X display can be grabbed.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int seconds = std::atoi(argv[2]);

    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) {
        std::fprintf(stderr, "smk-screenshot: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (int i = 0; i < 600 && largestShownWindow(c, root).first == XCB_WINDOW_NONE; ++i)
        QThread::msleep(100);
    if (largestShownWindow(c, root).first == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "smk-screenshot: no window was shown within a minute\n");
        return 1;
    }
    QThread::sleep(seconds);
    const auto [window, rect] = largestShownWindow(c, root);
    if (window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "smk-screenshot: the window is gone\n");
        return 1;
    }
    // From the screen, so that what the window shows on top (message boxes) is in the picture.
    const QPixmap shot =
        app.primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height());
    if (shot.isNull() || !shot.save(file, "PNG")) {
        std::fprintf(stderr, "smk-screenshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
