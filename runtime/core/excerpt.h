// The start of a text, short enough for a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace forms {

// How many characters of a text a one-line message shows.
constexpr std::size_t excerptWidth = 40;

// At most the first 40 characters of the UTF-8 text, then "..." where it goes on; the cut falls
// between characters, never inside one. A megabyte of digits or a runaway name still makes a
// one-line message.
std::string excerpt(std::string_view utf8);

// The start of any bytes, such as a value from the environment or a text that may echo one, as
// printable UTF-8 on one line: a byte that is not part of UTF-8 shows as \xNN, a control
// character as \xNN or \uNNNN, and so do the line and paragraph separators and the invisible
// characters that would hide or reorder what follows them; a backslash shows doubled. At most
// `width` characters show, an escape counting as all the characters it shows, then "..." where
// the bytes go on; the cut never falls inside a character or an escape.
std::string printableExcerpt(std::string_view bytes, std::size_t width = excerptWidth);

}  // namespace forms
