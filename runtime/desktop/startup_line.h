// The one line that tells the player the window cannot open, and why, composed here from its
// parts. Every value from the environment, and every text that may echo one, shows escaped and
// cut, so that whatever the environment holds the line is one line of printable UTF-8, a few
// hundred bytes long at most.
#pragma once

#include <string>
#include <string_view>

#include "platform_choice.h"

namespace forms {

// Where no platform was chosen: what was tried and why it failed.
std::string noPlatformLine(std::string_view program, const PlatformChoice& choice);

// Where Qt's platform did not start: which one, and Qt's reason, which may quote the
// environment raw.
std::string platformFailedLine(std::string_view program, std::string_view platform,
                               std::string_view reason);

}  // namespace forms
