// What the window asks of a Wayland compositor beside what Qt asks for it.
#pragma once

#include <functional>

class QSize;
class QWindow;
struct zxdg_toplevel_decoration_v1;

namespace forms {

// Whether the window has an xdg_toplevel: it is shown on Wayland.
bool hasXdgToplevel(QWindow& window);

// Tells the compositor, on the window's xdg_toplevel, that the window asks for exactly `size`,
// as both its least and its greatest size; the compositor takes it with the window's next
// frame. False, and nothing sent, where the window has no xdg_toplevel: on another platform
// than Wayland, or before it is shown.
bool askCompositorForSize(QWindow& window, QSize size);

// Whether the compositor draws the title bar of a window that Qt is told to leave bare
// (Qt::FramelessWindowHint), as the compositor answers on the window's xdg_toplevel.
class CompositorTitleBar {
public:
    // Asks, once the window has its xdg_toplevel and before its first frame. `answered` is
    // called from the event loop with the compositor's answer and again whenever it changes;
    // at once, with false, where the compositor offers no title bars at all. Nothing is asked
    // or called where the window has no xdg_toplevel.
    CompositorTitleBar(QWindow& window, std::function<void(bool drawn)> answered);
    // Before the window's toplevel goes, as the protocol asks.
    ~CompositorTitleBar();

    CompositorTitleBar(const CompositorTitleBar&) = delete;
    CompositorTitleBar& operator=(const CompositorTitleBar&) = delete;

private:
    friend struct DecorationEvents;

    std::function<void(bool)> answered_;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    bool heard_ = false;  // the compositor has answered
};

}  // namespace forms
