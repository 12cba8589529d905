#include "display_probes.h"

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QtGlobal>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdarg>
#include <string>

namespace forms {
namespace {

xcb_connection_t* connect(const std::string& display) {
    // Only where asked which screen DISPLAY names does xcb check that the server has it.
    int screen = 0;
    return xcb_connect(display.c_str(), &screen);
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
    XConnection connection(connect(name), xcb_disconnect);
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
