// UTF-8 as the file reader and the terminal output both judge it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the valid UTF-8 sequence that starts at byte `k` of `s`, or 0 where none does
// (overlong forms, surrogates, code points above U+10FFFF and cut sequences are not valid).
// `k` must lie inside `s`.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t k);

// The offset of the first byte that breaks UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view s);

// The dimmer takes one byte per name character, 7 characters at most. Characters are code
// points of the UTF-8 name; one outside 7-bit ASCII (or a byte that is not valid UTF-8, judged as
// the file reader judges it) becomes '?'.
std::string ModeNameToWire(std::string_view utf8Name, std::size_t maxChars = 7);
