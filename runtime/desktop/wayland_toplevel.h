// What the window asks of a Wayland compositor beside what Qt asks for it.
#pragma once

class QSize;
class QWindow;

namespace forms {

// Whether the window has an xdg_toplevel: it is shown on Wayland.
bool hasXdgToplevel(QWindow& window);

// Tells the compositor, on the window's xdg_toplevel, that the window asks for exactly `size`,
// as both its least and its greatest size; the compositor takes it with the window's next
// frame. False, and nothing sent, where the window has no xdg_toplevel: on another platform
// than Wayland, or before it is shown.
bool askCompositorForSize(QWindow& window, QSize size);

}  // namespace forms
