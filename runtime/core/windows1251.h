// The window definition's code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace forms {

// Windows-1251 text to UTF-8, a line at a time: the converter is opened once, as a definition
// may hold millions of lines.
class Windows1251Decoder {
public:
    Windows1251Decoder();
    ~Windows1251Decoder();
    Windows1251Decoder(const Windows1251Decoder&) = delete;
    Windows1251Decoder& operator=(const Windows1251Decoder&) = delete;

    // The bytes as UTF-8 text; nothing when a byte is not Windows-1251 text (the one unassigned
    // code, or a control character other than a tab), or the system cannot convert it.
    std::optional<std::string> decode(std::string_view bytes) const;

private:
    void* converter_;  // an iconv_t
};

}  // namespace forms
