// Which of Qt's window-system platforms a form's window opens on, or why it opens on none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

// What asking for one kind of display found.
enum class Finding {
    answers,
    unset,                 // the environment names no display of this kind
    notADisplayName,       // DISPLAY cannot be read as the name of an X display
    noSuchScreen,          // the X display answers but has not the screen DISPLAY names
    silent,                // nothing answers at the name, or not in time
    noRuntimeFolder,       // a compositor's name is looked for in XDG_RUNTIME_DIR, which is unset
    runtimeFolderNotFull,  // ... or is not a full path
};

struct DisplayAnswer {
    Finding finding = Finding::unset;
    std::string name;    // the display's name as the environment gives it
    std::string folder;  // XDG_RUNTIME_DIR, where the finding is about it

    bool answers() const { return finding == Finding::answers; }
};

// Asks each kind of display whether it answers; each is asked at most once, and only when the
// choice turns on it.
struct DisplayProbes {
    std::function<DisplayAnswer()> x11;
    std::function<DisplayAnswer()> wayland;
};

// The platform chosen, or, when there is none, what was asked for and found, for the line that
// tells the player (startup_line.h).
struct PlatformChoice {
    std::optional<std::string> platform;
    std::string asked;  // QT_QPA_PLATFORM, where it named X
    DisplayAnswer x11;
    std::optional<DisplayAnswer> wayland;  // where the compositor was asked
};

// The platform the player asked for (QT_QPA_PLATFORM) stands as asked, though X ("xcb") is
// taken only where an X display answers. Otherwise X wherever a display answers there, since
// only on X can the window keep off the taskbar; else Wayland where a compositor answers.
PlatformChoice choosePlatform(std::string_view asked, const DisplayProbes& probes);

}  // namespace forms
