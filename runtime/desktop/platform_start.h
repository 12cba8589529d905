// Opening the window system: Qt ends the process with abort() when its platform cannot start
// (no plugin of that name, no display behind it, no screen), leaving a core file and a page of
// notes. While a guard stands, such an end is one line on standard error and status 1 instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace forms {

class PlatformStartGuard {
public:
    // The line, given Qt's reason: the first line of the first note Qt gave on the way, or of
    // its last word.
    using Line = std::function<std::string(std::string_view reason)>;

    // Qt's notes of a start that succeeds are passed on when the guard ends. One guard stands
    // at a time: making another while one stands throws std::logic_error.
    explicit PlatformStartGuard(Line line);
    ~PlatformStartGuard();

    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace forms
