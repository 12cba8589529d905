#include "wayland_toplevel.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QLatin1String>
#include <QSize>
#include <QWindow>

#include <wayland-client.h>
#include <xdg-decoration-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace forms {
namespace {

void* nativeResource(const char* name, QWindow& window) {
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native == nullptr ? nullptr : native->nativeResourceForWindow(name, &window);
}

// Qt's own proxy of the window's toplevel, or null.
xdg_toplevel* toplevelOf(QWindow& window) {
    return static_cast<xdg_toplevel*>(nativeResource("xdg_toplevel", window));
}

// The compositor's decoration manager, bound on a queue of this file's own, so that looking for
// it dispatches none of Qt's events; null where the compositor offers none.
struct ManagerSearch {
    wl_registry* registry = nullptr;
    zxdg_decoration_manager_v1* manager = nullptr;

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* search = static_cast<ManagerSearch*>(data);
        if (search->manager == nullptr &&
            std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
            search->manager = static_cast<zxdg_decoration_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
        }
    }
    static void globalRemove(void*, wl_registry*, uint32_t) {}
};

const wl_registry_listener registryListener{ManagerSearch::global, ManagerSearch::globalRemove};

zxdg_decoration_manager_v1* findManager(wl_display* display, wl_event_queue* queue) {
    ManagerSearch search;
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    search.registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(search.registry, &registryListener, &search);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(search.registry);
    return search.manager;
}

}  // namespace

// The decoration's events.
struct DecorationEvents {
    static void configure(void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
        auto* asked = static_cast<CompositorTitleBar*>(data);
        asked->heard_ = true;
        asked->answered_(mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
};

namespace {

const zxdg_toplevel_decoration_v1_listener decorationListener{&DecorationEvents::configure};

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

CompositorTitleBar::CompositorTitleBar(QWindow& window, std::function<void(bool)> answered)
    : answered_(std::move(answered)) {
    xdg_toplevel* toplevel = toplevelOf(window);
    auto* display = static_cast<wl_display*>(nativeResource("display", window));
    if (toplevel == nullptr || display == nullptr) return;
    wl_event_queue* queue = wl_display_create_queue(display);
    zxdg_decoration_manager_v1* manager = findManager(display, queue);
    if (manager == nullptr) {
        wl_event_queue_destroy(queue);
        answered_(false);
        return;
    }
    decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel);
    zxdg_decoration_manager_v1_destroy(manager);
    zxdg_toplevel_decoration_v1_add_listener(decoration_, &decorationListener, this);
    // No mode asked for: the compositor draws the title bar where it would for any window.
    zxdg_toplevel_decoration_v1_unset_mode(decoration_);
    // The compositor answers once it has taken the request, which is within two round trips
    // where it answers at once: the window's first frame then has the title bar it keeps, as
    // the protocol asks. Later answers come on Qt's queue, which Qt dispatches.
    for (int trip = 0; trip < 2 && !heard_ && wl_display_roundtrip_queue(display, queue) >= 0;
         ++trip) {
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(decoration_), nullptr);
    wl_display_dispatch_queue_pending(display, queue);
    wl_event_queue_destroy(queue);
}

CompositorTitleBar::~CompositorTitleBar() {
    if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
}

}  // namespace forms
