// Which platform the game's window opens on, from the displays that answer and what the player
// asked for, and the one line that says why where it opens on none.
#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform_choice.h"
#include "startup_line.h"

namespace {

using forms::DisplayAnswer;
using forms::Finding;

// What the displays may answer.
const DisplayAnswer xAnswers{Finding::answers, ":0", {}};
const DisplayAnswer xGone{Finding::silent, ":57", {}};
const DisplayAnswer xUnset{Finding::unset, {}, {}};
const DisplayAnswer waylandAnswers{Finding::answers, "wayland-0", {}};
const DisplayAnswer waylandGone{Finding::silent, "nowhere-7", {}};
const DisplayAnswer waylandUnset{Finding::unset, {}, {}};

const std::string cannotOpen = "kestrune: no display: cannot open the window";

struct ChoiceCase {
    const char* name;
    const char* asked;
    DisplayAnswer x11, wayland;
    std::optional<std::string> chosen;
    std::vector<std::string> probed;  // which displays were asked, in order
    std::string line;                 // where none is chosen, the line that says why
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

class PlatformChoice : public ::testing::TestWithParam<ChoiceCase> {};

// X where it answers, Wayland where only a compositor does, the player's own choice as asked;
// a display is asked only when the choice turns on it. Where there is none, the line says what
// was tried and why it failed, or, where nothing names a display at all, asks whether one is set.
TEST_P(PlatformChoice, FollowsTheDisplaysThatAnswer) {
    const ChoiceCase& c = GetParam();
    std::vector<std::string> probed;
    const forms::DisplayProbes probes{
        [&] {
            probed.emplace_back("x11");
            return c.x11;
        },
        [&] {
            probed.emplace_back("wayland");
            return c.wayland;
        },
    };
    const forms::PlatformChoice choice = forms::choosePlatform(c.asked, probes);
    EXPECT_EQ(choice.platform, c.chosen);
    EXPECT_EQ(probed, c.probed);
    if (!choice.platform) {
        EXPECT_EQ(forms::noPlatformLine("kestrune", choice), c.line);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Start, PlatformChoice,
    ::testing::Values(
        ChoiceCase{"XOnly", "", xAnswers, waylandGone, "xcb", {"x11"}, ""},
        ChoiceCase{"XBesideACompositor", "", xAnswers, waylandAnswers, "xcb", {"x11"}, ""},
        ChoiceCase{"CompositorOnly", "", xGone, waylandAnswers, "wayland", {"x11", "wayland"}, ""},
        ChoiceCase{"NeitherNamed", "", xUnset, waylandUnset, std::nullopt, {"x11", "wayland"},
                   cannotOpen + " (is DISPLAY or WAYLAND_DISPLAY set?)"},
        ChoiceCase{"NeitherAnswers", "", xGone, waylandGone, std::nullopt, {"x11", "wayland"},
                   cannotOpen + ": no X display answers at \":57\", and no Wayland compositor "
                   "answers at \"nowhere-7\""},
        ChoiceCase{"XGoneAndNoCompositorNamed", "", xGone, waylandUnset, std::nullopt,
                   {"x11", "wayland"},
                   cannotOpen + ": no X display answers at \":57\", and WAYLAND_DISPLAY is not set"},
        ChoiceCase{"CompositorGoneAndNoXNamed", "", xUnset, waylandGone, std::nullopt,
                   {"x11", "wayland"},
                   cannotOpen + ": DISPLAY is not set, and no Wayland compositor answers at "
                   "\"nowhere-7\""},
        ChoiceCase{"AskedForWayland", "wayland", xAnswers, waylandGone, "wayland", {}, ""},
        ChoiceCase{"AskedForOffscreen", "offscreen", xGone, waylandGone, "offscreen", {}, ""},
        ChoiceCase{"AskedForX", "xcb", xAnswers, waylandAnswers, "xcb", {"x11"}, ""},
        ChoiceCase{"AskedForXWithOptions", "xcb:nomitshm", xAnswers, waylandGone, "xcb:nomitshm",
                   {"x11"}, ""},
        ChoiceCase{"AskedForXWithoutIt", "xcb", xUnset, waylandAnswers, std::nullopt, {"x11"},
                   cannotOpen + ": X was asked for (QT_QPA_PLATFORM \"xcb\"), but no X display "
                   "answers: DISPLAY is not set"},
        ChoiceCase{"AskedForXWhereNoneAnswers", "xcb", xGone, waylandAnswers, std::nullopt,
                   {"x11"},
                   cannotOpen + ": X was asked for (QT_QPA_PLATFORM \"xcb\"), but no X display "
                   "answers at \":57\""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });
// clang-format on

// Each finding in the line's words.
TEST(StartupLine, NamesWhatEachDisplayFound) {
    const DisplayAnswer badName{Finding::notADisplayName, "two\n\"lines\"\\", {}};
    const DisplayAnswer noScreen{Finding::noSuchScreen, ":0.5", {}};
    const DisplayAnswer noFolder{Finding::noRuntimeFolder, "wayland-0", {}};
    const DisplayAnswer relative{Finding::runtimeFolderNotFull, "wayland-0", "run/user"};
    const struct {
        DisplayAnswer x11, wayland;
        std::string why;  // the line past its opening
    } cases[] = {
        {badName, waylandUnset,
         ": DISPLAY \"two\\x0A\\\"lines\\\"\\\\\" names no X display, and WAYLAND_DISPLAY is not "
         "set"},
        {noScreen, waylandGone,
         ": the X display at \":0.5\" has no such screen, and no Wayland compositor answers at "
         "\"nowhere-7\""},
        {xUnset, noFolder,
         ": DISPLAY is not set, and no Wayland compositor can be found at \"wayland-0\": "
         "XDG_RUNTIME_DIR is not set"},
        {xUnset, relative,
         ": DISPLAY is not set, and no Wayland compositor can be found at \"wayland-0\": "
         "XDG_RUNTIME_DIR \"run/user\" is not a full path"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::noPlatformLine("kestrune", {std::nullopt, {}, c.x11, c.wayland}),
                  cannotOpen + c.why);
    }
    EXPECT_EQ(forms::noPlatformLine("kestrune", {std::nullopt, "xcb", noScreen, std::nullopt}),
              cannotOpen +
                  ": X was asked for (QT_QPA_PLATFORM \"xcb\"), but the X display at "
                  "\":0.5\" has no such screen");
    EXPECT_EQ(
        forms::platformFailedLine("kestrune", "nowhere",
                                  "Could not find the Qt platform plugin \"nowhere\" in \"\""),
        cannotOpen +
            " on Qt's \"nowhere\" platform: Could not find the Qt platform plugin "
            "\"nowhere\" in \"\"");
}

// Why the line is not one short line of printable UTF-8, or nothing where it is: no byte that
// is not UTF-8, no control character, separator or invisible formatting character.
std::string flaw(const std::string& line) {
    if (line.size() > 1000) return std::to_string(line.size()) + " bytes";
    const QString text = QString::fromUtf8(line);
    if (text.toUtf8().toStdString() != line) return "not UTF-8";
    for (const QChar c : text) {
        switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return "U+" + QString::number(c.unicode(), 16).toStdString();
            default:
                break;
        }
    }
    return {};
}

// Values the environment may hold.
const std::vector<std::string> hostileValues = {
    std::string(3000, '\x80'),  // not UTF-8
    "a\x9B"
    "b",  // a raw C1 byte
    "a\xC2\x9B"
    "b\xC2\x85"
    "c",  // C1 controls as UTF-8
    "a\xE2\x80\xA8"
    "b\xE2\x80\xA9"
    "c",  // line and paragraph separators
    "\xE2\x80\xAE"
    "evil\xE2\x81\xA6"
    "x",                     // a right-to-left override and isolate
    std::string(3000, 'a'),  // long
    std::string(1000, '\n') + "\x1B[31m" + std::string(1000, '\x9B'),  // lines and escapes
    [] {
        std::string text;  // the most bytes a shown character takes
        for (int i = 0; i < 3000; ++i) text += "\xF0\x9F\x98\x80";
        return text;
    }(),
};

// Whatever the environment holds, and whatever Qt's reason echoes of it, the line is one line
// of printable UTF-8 of a few hundred bytes: every value and reason in it escaped and cut.
TEST(StartupLine, StaysOneShortPrintableLineWhateverTheEnvironmentHolds) {
    for (const std::string& value : hostileValues) {
        const std::string shown = value.substr(0, 8);
        for (const Finding x :
             {Finding::unset, Finding::notADisplayName, Finding::noSuchScreen, Finding::silent}) {
            for (const Finding wayland : {Finding::unset, Finding::silent, Finding::noRuntimeFolder,
                                          Finding::runtimeFolderNotFull}) {
                const DisplayAnswer x11{x, value, {}};
                const DisplayAnswer compositor{wayland, value, value};
                for (const std::string& asked : {std::string(), value}) {
                    const std::string line =
                        forms::noPlatformLine("kestrune", {std::nullopt, asked, x11, compositor});
                    EXPECT_EQ(flaw(line), "") << line;
                }
            }
        }
        const std::string failed = forms::platformFailedLine(
            "kestrune", value, "Could not find the Qt platform plugin \"" + value + "\" in \"\"");
        EXPECT_EQ(flaw(failed), "") << failed;
    }
}

}  // namespace
