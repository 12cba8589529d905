#include "display_probes.h"

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QtGlobal>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace forms {
namespace {

using namespace std::chrono_literals;

// How long an X display may take to answer a new connection. A live server answers at once: on
// its own machine within milliseconds, through a forwarded connection within a few round trips,
// and within a second or two even while a loaded machine logs in. One that is silent this long
// is hung or stopped, and the player is better told so, or shown the window on a compositor
// beside it, than left with no window and no word.
constexpr std::chrono::milliseconds xAnswerBound = 5s;

// An X connection being made on a thread of its own: xcb_connect has no time limit, so the wait
// for it must be able to end without it. A connection given up on stays with its thread, which
// closes it should the server ever answer; the thread ends with the process if it never does.
struct PendingConnection {
    std::mutex mutex;
    std::condition_variable made;
    bool done = false;
    bool givenUp = false;
    xcb_connection_t* connection = nullptr;
};

xcb_connection_t* connect(const std::string& display) {
    // Only where asked which screen DISPLAY names does xcb check that the server has it.
    int screen = 0;
    return xcb_connect(display.c_str(), &screen);
}

// The connection to the display, or null where it is not made within the bound.
xcb_connection_t* connectWithin(const std::string& display, std::chrono::milliseconds bound) {
    auto pending = std::make_shared<PendingConnection>();
    try {
        std::thread([pending, display] {
            xcb_connection_t* connection = connect(display);
            std::unique_lock lock(pending->mutex);
            if (pending->givenUp) {
                lock.unlock();
                xcb_disconnect(connection);
                return;
            }
            pending->connection = connection;
            pending->done = true;
            pending->made.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the wait cannot be bounded, but the display is still asked.
        return connect(display);
    }
    std::unique_lock lock(pending->mutex);
    if (pending->made.wait_for(lock, bound, [&] { return pending->done; }))
        return pending->connection;
    pending->givenUp = true;
    return nullptr;
}

void waylandLog(const char* format, va_list arguments) {
    qWarning().noquote() << QString::vasprintf(format, arguments).trimmed();
}

void dropWaylandLog(const char*, va_list) {}

}  // namespace

DisplayAnswer askX(XConnection& held) {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return {Finding::unset, {}, {}};
    const std::string name = display.toStdString();
    XConnection connection(connectWithin(name, xAnswerBound), xcb_disconnect);
    if (connection == nullptr) return {Finding::silent, name, {}};
    switch (xcb_connection_has_error(connection.get())) {
        case 0:
            held = std::move(connection);
            return {Finding::answers, name, {}};
        case XCB_CONN_CLOSED_PARSE_ERR:
            return {Finding::notADisplayName, name, {}};
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return {Finding::noSuchScreen, name, {}};
        default:
            return {Finding::silent, name, {}};
    }
}

DisplayAnswer askWayland() {
    // A socket the compositor handed over is Qt's to take, and it can be taken only once.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) return {Finding::answers, {}, {}};
    const bool named = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const std::string name = named ? qgetenv("WAYLAND_DISPLAY").toStdString() : "wayland-0";
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    // A name is looked for in the runtime folder, which must be a full path.
    if (!name.starts_with('/') && !folder.startsWith('/')) {
        if (!named) return {Finding::unset, {}, {}};
        return {folder.isEmpty() ? Finding::noRuntimeFolder : Finding::runtimeFolderNotFull, name,
                folder.toStdString()};
    }
    // The library would complain on standard error of a name too long for a socket, before the
    // one line that says no compositor answers there.
    wl_log_set_handler_client(dropWaylandLog);
    wl_display* display = wl_display_connect(nullptr);
    if (display != nullptr) {
        wl_display_disconnect(display);
        return {Finding::answers, name, {}};
    }
    if (!named) return {Finding::unset, {}, {}};
    return {Finding::silent, name, {}};
}

void routeWaylandLog() {
    wl_log_set_handler_client(waylandLog);
}

}  // namespace forms
