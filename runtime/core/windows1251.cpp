/*
 * Decodes one line of Windows-1251 to UTF-8. Control bytes other than tab, and 0x7f, are refused,
 * and all-ASCII lines are returned as they are. Any other line is converted through the single
 * iconv descriptor opened in the constructor and closed in the destructor.
 */
#include "windows1251.h"

#include <iconv.h>

namespace forms {
namespace {

// The value iconv_open returns on failure; with it, only ASCII lines decode.
const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

Windows1251Decoder::Windows1251Decoder() : converter_(iconv_open("UTF-8", "CP1251")) {}

Windows1251Decoder::~Windows1251Decoder() {
    if (converter_ != noConverter) iconv_close(converter_);
}

std::optional<std::string> Windows1251Decoder::decode(std::string_view bytes) const {
    bool ascii = true;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Checked before conversion, so a control byte refuses even an all-ASCII line.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) return std::nullopt;
        ascii = ascii && byte < 0x80;
    }
    // The two agree below 0x80.
    if (ascii) return std::string(bytes);
    if (converter_ == noConverter) return std::nullopt;

    // A Windows-1251 character takes at most three bytes in UTF-8.
    std::string out(bytes.size() * 3, '\0');
    // iconv takes a non-const input pointer, so the bytes are copied.
    std::string in(bytes);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // Trimmed to the bytes written: ten input bytes give 30 bytes of room, and output of 18 leaves
    // outLeft at 12.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace forms
