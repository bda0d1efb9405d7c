#include "Output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// The length of the valid UTF-8 sequence at `k`, or 0 (overlong forms, surrogates and code
// points above U+10FFFF are not valid).
size_t Utf8Length(std::string_view s, size_t k) {
    const auto c = static_cast<unsigned char>(s[k]);
    size_t len;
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
    if (k + len > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[k + 1]);
    if (second < lo || second > hi) return 0;
    for (size_t j = 2; j < len; ++j)
        if ((static_cast<unsigned char>(s[k + j]) & 0xC0) != 0x80) return 0;
    return len;
}

void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

TFdSink StdoutSink(STDOUT_FILENO, "standard output");
TFdSink StderrSink(STDERR_FILENO, "standard error");

} // namespace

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
        } else if (const size_t len = Utf8Length(text, k); len == 0) {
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

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

EWriteError::EWriteError(int err, const std::string& where)
    : std::runtime_error("cannot write to " + where + ": " + std::strerror(err)), fErrno(err) {}

void TFdSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fFd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EWriteError(errno, fWhere);
        if (n == 0) throw EWriteError(EIO, fWhere);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void TOutput::Write(std::string_view text) {
    fBuffer.append(text);
    if (fBuffer.size() >= fBufferSize) Flush();
}

void TOutput::Printf(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(again);
        Write(std::string_view(small, static_cast<size_t>(length)));
        return;
    }
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    large.pop_back();
    Write(large);
}

void TOutput::Flush() {
    if (fBuffer.empty()) return;
    std::string pending;
    pending.swap(fBuffer);
    try {
        fSink->Write(pending);
    } catch (const EWriteError&) {
        if (!fIgnoreErrors) throw;
    }
}

TOutput& Out() {
    static TOutput out(&StdoutSink, 16384, false);
    return out;
}

TOutput& Err() {
    static TOutput err(&StderrSink, 0, true);
    return err;
}

void Warn(std::string_view text) {
    Out().Flush();
    Err().Write(text);
}

void RedirectOutput(TByteSink* out, TByteSink* err) {
    Out().Discard();
    Out().SetSink(out ? out : &StdoutSink);
    Err().SetSink(err ? err : &StderrSink);
}
