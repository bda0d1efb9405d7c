/*
 * Standard output is buffered up to 16384 bytes and standard error is written at once, both
 * through a TFdSink that writes until every byte is out. A failure on Out throws EWriteError,
 * while one on Err is only recorded in Failed(). Warn flushes Out first so a message follows the
 * text it concerns. RedirectOutput drops Out's buffer before swapping sinks.
 */
#include "Output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

TFdSink StdoutSink(STDOUT_FILENO, "standard output");
TFdSink StderrSink(STDERR_FILENO, "standard error");

} // namespace

std::string CountText(int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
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
    // Partial writes are continued and EINTR retried. A zero-byte write becomes EIO so the loop
    // cannot spin forever.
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
    // Err has a buffer size of 0, so each of its writes flushes at once.
    if (fBuffer.size() >= fBufferSize) Flush();
}

void TOutput::Printf(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    // Example: a 600-byte result returns 600, too long for small. The second pass then formats
    // into 601 bytes using the copy, since args is used up, and drops the trailing NUL. A negative
    // length (a formatting error) writes nothing.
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
    // Swapped out first, so the buffer is empty even when the sink throws and the same bytes are
    // never sent twice.
    pending.swap(fBuffer);
    try {
        fSink->Write(pending);
    } catch (const EWriteError&) {
        if (!fIgnoreErrors) throw;
        fFailed = true;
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
