/*
 * Composes the one line that tells the player no window can open. noPlatformLine is for when no
 * platform was chosen: it names what was asked for, or joins an X clause and a Wayland clause
 * built from the probes' findings. platformFailedLine is for when Qt's platform did not start: it
 * adds Qt's own reason, cut to reasonWidth. Every value from the environment goes through quoted,
 * which wraps the printable excerpt in double quotes.
 */
#include "startup_line.h"

#include "excerpt.h"

namespace forms {
namespace {

// Qt's reason is cut longer than a value, since a value may be only part of it.
constexpr std::size_t reasonWidth = 100;

std::string opening(std::string_view program) {
    return std::string(program) + ": no display: cannot open the window";
}

// A value from the environment in double quotes; a quote inside it shows escaped, as the
// excerpt escapes backslashes.
std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : printableExcerpt(value)) {
        // A quote inside the value shows as backslash-quote, so it cannot be taken for the closing
        // quote.
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string xClause(const DisplayAnswer& x11) {
    switch (x11.finding) {
        case Finding::unset:
            return "DISPLAY is not set";
        case Finding::notADisplayName:
            return "DISPLAY " + quoted(x11.name) + " names no X display";
        case Finding::noSuchScreen:
            return "the X display at " + quoted(x11.name) + " has no such screen";
        // Any finding not named above reads as no display answering at the name.
        default:
            return "no X display answers at " + quoted(x11.name);
    }
}

std::string waylandClause(const DisplayAnswer& wayland) {
    const std::string notFound = "no Wayland compositor can be found at " + quoted(wayland.name);
    switch (wayland.finding) {
        case Finding::unset:
            return "WAYLAND_DISPLAY is not set";
        case Finding::noRuntimeFolder:
            return notFound + ": XDG_RUNTIME_DIR is not set";
        case Finding::runtimeFolderNotFull:
            return notFound + ": XDG_RUNTIME_DIR " + quoted(wayland.folder) + " is not a full path";
        // Any finding not named above reads as no compositor answering at the name.
        default:
            return "no Wayland compositor answers at " + quoted(wayland.name);
    }
}

}  // namespace

std::string noPlatformLine(std::string_view program, const PlatformChoice& choice) {
    if (!choice.asked.empty()) {
        // When X was asked for and DISPLAY is unset, the clause gains "no X display answers: ", so
        // the line still says why X failed. That gives "...but no X display answers: DISPLAY is
        // not set".
        const std::string why = choice.x11.finding == Finding::unset
                                    ? "no X display answers: " + xClause(choice.x11)
                                    : xClause(choice.x11);
        return opening(program) + ": X was asked for (QT_QPA_PLATFORM " + quoted(choice.asked) +
               "), but " + why;
    }
    // When Wayland was never probed, a default-built answer stands in, so the clauses below read
    // it like any other.
    const DisplayAnswer wayland = choice.wayland.value_or(DisplayAnswer{});
    // With neither variable set, one short hint replaces the two clauses.
    if (choice.x11.finding == Finding::unset && wayland.finding == Finding::unset)
        return opening(program) + " (is DISPLAY or WAYLAND_DISPLAY set?)";
    return opening(program) + ": " + xClause(choice.x11) + ", and " + waylandClause(wayland);
}

std::string platformFailedLine(std::string_view program, std::string_view platform,
                               std::string_view reason) {
    return opening(program) + " on Qt's " + quoted(platform) +
           " platform: " + printableExcerpt(reason, reasonWidth);
}

}  // namespace forms
