/*
 * Picks Qt's platform from the one asked for, else by probing X and then Wayland, calling each
 * probe only when the choice depends on it, and keeps the findings when none is picked.
 */
#include "platform_choice.h"

#include <utility>

namespace forms {

PlatformChoice choosePlatform(std::string_view asked, const DisplayProbes& probes) {
    if (!asked.empty()) {
        // "xcb" may carry options after a colon: "xcb:nomitshm".
        if (asked.substr(0, asked.find(':')) == "xcb") {
            DisplayAnswer x11 = probes.x11();
            if (!x11.answers()) return {std::nullopt, std::string(asked), std::move(x11), {}};
        }
        // Names other than xcb are taken unchecked, and an answering xcb keeps its options, so
        // "xcb:nomitshm" stands whole.
        return {std::string(asked), {}, {}, {}};
    }
    DisplayAnswer x11 = probes.x11();
    if (x11.answers()) return {"xcb", {}, {}, {}};
    // Wayland is probed only after X fails, so X wins when both answer.
    DisplayAnswer wayland = probes.wayland();
    if (wayland.answers()) return {"wayland", {}, {}, {}};
    return {std::nullopt, {}, std::move(x11), std::move(wayland)};
}

}  // namespace forms
