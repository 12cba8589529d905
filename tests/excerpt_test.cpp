// The start of a text as a one-line message shows it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "excerpt.h"

namespace {

struct ExcerptCase {
    const char* name;
    std::string text;
    std::string excerpt;    // as the reader's refusals show it
    std::string printable;  // as the start-up line shows a value from the environment
};

std::ostream& operator<<(std::ostream& out, const ExcerptCase& c) {
    return out << c.name;
}

class Excerpt : public ::testing::TestWithParam<ExcerptCase> {};

// At most 40 characters show, then "..." where the text goes on, cut between characters and
// never inside one or inside an escape. Printable, whatever the bytes: a byte that is not UTF-8
// shows as \xNN, a control character, a separator or an invisible formatting character as
// \xNN or \uNNNN, and a backslash doubled, each escape counting as all the characters it shows.
TEST_P(Excerpt, ShowsTheStartOnOneLine) {
    EXPECT_EQ(forms::excerpt(GetParam().text), GetParam().excerpt);
    EXPECT_EQ(forms::printableExcerpt(GetParam().text), GetParam().printable);
}

std::string times(int count, const std::string& text) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

const std::string forty(40, '7');
const std::string nul(1, '\0');
const std::string zhe = "\xD0\x96";  // Ж

INSTANTIATE_TEST_SUITE_P(
    Start, Excerpt,
    ::testing::Values(
        ExcerptCase{"Empty", "", "", ""}, ExcerptCase{"Plain", ":57", ":57", ":57"},
        ExcerptCase{"FortyCharacters", forty, forty, forty},
        ExcerptCase{"FortyOne", forty + "8", forty + "...", forty + "..."},
        ExcerptCase{"FortyOneCyrillic", times(41, zhe), times(40, zhe) + "...",
                    times(40, zhe) + "..."},
        ExcerptCase{"FourByteCharacters", times(41, "\xF0\x9F\x98\x80"),
                    times(40, "\xF0\x9F\x98\x80") + "...", times(40, "\xF0\x9F\x98\x80") + "..."},
        ExcerptCase{"QuotesAndBackslashes", "a\"b\\c", "a\"b\\c", "a\"b\\\\c"},
        ExcerptCase{"ControlCharacters", "two\nlines\r\x1B\x7F" + nul, "two\nlines\r\x1B\x7F" + nul,
                    "two\\x0Alines\\x0D\\x1B\\x7F\\x00"},
        ExcerptCase{"NotUtf8",
                    "a\x80\xFF"
                    "b",
                    "a\x80\xFF"
                    "b",
                    "a\\x80\\xFFb"},
        // Overlong forms, a surrogate, past U+10FFFF and a sequence cut short are not UTF-8.
        ExcerptCase{"MalformedSequences", "\xC0\xAF\xED\xA0\x80\xF4\x90\xE2\x82",
                    "\xC0\xAF\xED\xA0\x80\xF4\x90\xE2\x82",
                    "\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\xE2\\x82"},
        ExcerptCase{"C1Controls",
                    "a\x9B"
                    "b\xC2\x9B"
                    "c\xC2\x85",
                    "a\x9B"
                    "b\xC2\x9B"
                    "c\xC2\x85",
                    "a\\x9Bb\\u009Bc\\u0085"},
        ExcerptCase{"SeparatorsAndInvisibles",
                    "\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAE\xE2\x81\xA6\xE2\x80\x8B\xEF\xBB\xBF",
                    "\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAE\xE2\x81\xA6\xE2\x80\x8B\xEF\xBB\xBF",
                    "\\u2028\\u2029\\u202E\\u2066\\u200B\\uFEFF"},
        // Ten escapes of four fill the forty; the cut falls before the eleventh, not inside it.
        ExcerptCase{"CutBeforeAnEscape", std::string(3000, '\x80'), std::string(40, '\x80') + "...",
                    times(10, "\\x80") + "..."},
        ExcerptCase{"CutInsteadOfSplittingAnEscape", std::string(38, 'a') + "\n",
                    std::string(38, 'a') + "\n", std::string(38, 'a') + "..."}),
    [](const ::testing::TestParamInfo<ExcerptCase>& info) { return info.param.name; });

}  // namespace
