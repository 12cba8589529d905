#include "excerpt.h"

#include <cstdio>

namespace forms {
namespace {

// The length of the UTF-8 character at the front of the bytes, and its code point; length 0
// where the front byte starts none (a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF, or a sequence cut short).
struct Decoded {
    std::size_t length;
    char32_t code;
};

Decoded decode(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return {1, lead};
    std::size_t length = 0;
    char32_t code = 0;
    // The second byte's range rules out overlong forms, surrogates and code points too large.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 0};
    }
    if (bytes.size() < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = at(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    return {length, code};
}

// Characters that move to another line or that, unseen, hide or reorder what follows them:
// the controls, the line and paragraph separators, the bidirectional marks, embeddings,
// overrides and isolates, and the zero-width and invisible ones.
bool unprintable(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xAD || code == 0x061C ||
           code == 0x180E || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
           code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

std::string escape(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A character as a message shows it, and how many characters that takes.
struct Shown {
    std::string text;
    std::size_t characters;
};

// Walks the bytes a character at a time, shows each as `show` gives it and cuts where the next
// would take the shown text past `width` characters.
template <typename Show>
std::string cut(std::string_view bytes, std::size_t width, Show show) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded c = decode(bytes.substr(i));
        const std::size_t length = c.length == 0 ? 1 : c.length;
        const auto [text, characters] = show(bytes.substr(i, length), c);
        if (shown + characters > width) return out + "...";
        out += text;
        shown += characters;
        i += length;
    }
    return out;
}

}  // namespace

std::string excerpt(std::string_view utf8) {
    return cut(utf8, excerptWidth, [](std::string_view character, const Decoded&) {
        return Shown{std::string(character), 1};
    });
}

std::string printableExcerpt(std::string_view bytes, std::size_t width) {
    return cut(bytes, width, [](std::string_view character, const Decoded& c) {
        std::string text;
        if (c.length == 0 || c.code < 0x20 || c.code == 0x7F) {
            text = escape("\\x%02X", static_cast<unsigned char>(character[0]));
        } else if (unprintable(c.code)) {
            text = escape("\\u%04X", static_cast<unsigned>(c.code));
        } else if (c.code == '\\') {
            text = "\\\\";
        } else {
            return Shown{std::string(character), 1};
        }
        return Shown{text, text.size()};
    });
}

}  // namespace forms
