#include "wayland_toplevel.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QLatin1String>
#include <QSize>
#include <QWindow>

#include <xdg-shell-client-protocol.h>

namespace forms {
namespace {

// Qt's own proxy of the window's toplevel, or null.
xdg_toplevel* toplevelOf(QWindow& window) {
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) return nullptr;
    return static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", &window));
}

}  // namespace

bool hasXdgToplevel(QWindow& window) {
    return toplevelOf(window) != nullptr;
}

bool askCompositorForSize(QWindow& window, QSize size) {
    xdg_toplevel* toplevel = toplevelOf(window);
    if (toplevel == nullptr) return false;
    // Requests on Qt's own proxy, from the thread Qt sends its own from; both are the toplevel's
    // pending state until the next commit, as Qt's are.
    xdg_toplevel_set_min_size(toplevel, size.width(), size.height());
    xdg_toplevel_set_max_size(toplevel, size.width(), size.height());
    return true;
}

}  // namespace forms
