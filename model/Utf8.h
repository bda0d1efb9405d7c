// UTF-8 as the file reader and the terminal output both judge it.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence that starts at byte `k` of `s`, or 0 where none does
// (overlong forms, surrogates, code points above U+10FFFF and cut sequences are not valid).
// `k` must lie inside `s`.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t k);

// The offset of the first byte that breaks UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view s);
