#include "Output.h"

#include "Utf8.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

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

std::string CsvField(std::string_view text) {
    // A NUL is quoted too, so a reader that stops at it sees an open field, not a cut one.
    if (text.find_first_of(std::string_view(",\"\r\n\0", 5)) == std::string_view::npos)
        return std::string(text);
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
