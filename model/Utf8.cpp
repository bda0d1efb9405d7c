/*
 * Checks UTF-8 with a single rule, Utf8SequenceLength, and builds two renderings on it: the
 * dimmer's one byte per character and escaped text for a terminal. Each function walks its input
 * one whole sequence at a time, so they all agree on where a character starts and ends.
 */
#include "Utf8.h"

namespace {

void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view s, std::size_t k) {
    const auto c = static_cast<unsigned char>(s[k]);
    std::size_t len;
    // For lead bytes E0, ED, F0 and F4 the second byte's range narrows, which rejects overlong
    // forms, surrogates and code points above U+10FFFF. For example, E0 80 80 fails because 0x80 <
    // 0xA0. Leads C0, C1 and F5..FF fall through to return 0.
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c == 0xE0)
        len = 3, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        len = 3;
    else if (c == 0xED)
        len = 3, hi = 0x9F;
    else if (c == 0xF0)
        len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        len = 4;
    else if (c == 0xF4)
        len = 4, hi = 0x8F;
    else
        return 0;
    // Tested before any indexing, so a sequence cut off at the end returns 0 instead of reading
    // past s.
    if (k + len > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[k + 1]);
    if (second < lo || second > hi) return 0;
    for (std::size_t j = 2; j < len; ++j)
        if ((static_cast<unsigned char>(s[k + j]) & 0xC0) != 0x80) return 0;
    return len;
}

std::size_t FirstInvalidUtf8(std::string_view s) {
    for (std::size_t k = 0; k < s.size();) {
        if (static_cast<unsigned char>(s[k]) < 0x80) {
            ++k;
            continue;
        }
        const std::size_t len = Utf8SequenceLength(s, k);
        if (len == 0) return k;
        k += len;
    }
    return std::string_view::npos;
}

std::string ModeNameToWire(std::string_view utf8Name, std::size_t maxChars) {
    std::string out;
    // maxChars bounds output bytes, which equal characters because each character gives one byte.
    // An invalid byte advances by one, so "é" (C3 A9) gives one '?' but a stray A9 gives its own
    // '?'.
    for (std::size_t i = 0; i < utf8Name.size() && out.size() < maxChars;) {
        const auto c = static_cast<unsigned char>(utf8Name[i]);
        const std::size_t length = Utf8SequenceLength(utf8Name, i);
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        i += length == 0 ? 1 : length;
    }
    return out;
}

// Escapes from a single pass over the bytes. ESC becomes \x1b, and a backslash is doubled so that
// a literal "\x1b" in a name stays distinguishable from an escaped byte.
std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size();) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < 0x20 || c == 0x7F) {
            AppendHex(out, c);
            ++k;
        } else if (c == '\\') {
            out += "\\\\";
            ++k;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++k;
        } else if (const size_t len = Utf8SequenceLength(text, k); len == 0) {
            AppendHex(out, c);
            ++k;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[k + 1]) < 0xA0) {
            // U+0080..U+009F, the C1 controls (CSI, OSC ...), in their UTF-8 form.
            AppendHex(out, c);
            AppendHex(out, static_cast<unsigned char>(text[k + 1]));
            k += 2;
        } else {
            out.append(text.substr(k, len));
            k += len;
        }
    }
    return out;
}
