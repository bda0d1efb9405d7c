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

// Text for a terminal or a log: control characters (C0, DEL, C1) and bytes that are not UTF-8
// are shown as \xHH and a backslash as \\, so a name from outside (read from a file, a device or
// another process) cannot move the cursor, clear the screen or retitle the window, and every
// shown text says what it holds. Messages and log lines both escape through this one function.
std::string TerminalText(std::string_view text);
