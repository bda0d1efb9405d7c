// Everything lx751ctl prints goes through here: text from files and devices is escaped for the
// terminal, and every write to standard output is checked, so a closed or full output is
// reported instead of lost.
#pragma once

#include "Utf8.h" // TerminalText

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// One CSV field as RFC 4180 writes it: as it is, or, when it holds a comma, a double quote, a
// CR, an LF or a NUL, between double quotes with each double quote doubled. The bytes are not escaped
// for the terminal: CSV is for programs, and they get the name as it is.
std::string CsvField(std::string_view text);

// "1 schedule", "3 schedules": a count with its noun for people.
std::string CountText(int64_t count, std::string_view one, std::string_view many);

// A write that failed; what() says where and why.
class EWriteError : public std::runtime_error {
  public:
    EWriteError(int err, const std::string& where);
    int Errno() const { return fErrno; }

  private:
    int fErrno;
};

// Where written bytes go: a file descriptor in the program; in tests, memory or a sink that fails.
class TByteSink {
  public:
    virtual ~TByteSink() = default;
    // Writes all of `bytes` or throws EWriteError.
    virtual void Write(std::string_view bytes) = 0;
};

class TFdSink : public TByteSink {
  public:
    TFdSink(int fd, std::string where) : fFd(fd), fWhere(std::move(where)) {}
    void Write(std::string_view bytes) override;

  private:
    int fFd;
    std::string fWhere;
};

// Text output over a sink, buffered or not.
class TOutput {
  public:
    TOutput(TByteSink* sink, size_t bufferSize, bool ignoreErrors)
        : fSink(sink), fBufferSize(bufferSize), fIgnoreErrors(ignoreErrors) {}

    void Write(std::string_view text);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands everything buffered to the sink; EWriteError when it fails.
    void Flush();
    // Drops what is buffered: after the sink failed there is no point in trying again.
    void Discard() { fBuffer.clear(); }
    void SetSink(TByteSink* sink) {
        fSink = sink;
        fFailed = false;
    }
    // A write failed and was ignored: something meant for the user was lost.
    bool Failed() const { return fFailed; }

  private:
    TByteSink* fSink;
    size_t fBufferSize;
    bool fIgnoreErrors;
    bool fFailed = false;
    std::string fBuffer;
};

// Standard output: buffered; a failed write throws EWriteError ("standard output").
TOutput& Out();
// Standard error: unbuffered; a failure there cannot be reported anywhere, so it is only noted
// (Failed()): a run that lost a message does not end as done.
TOutput& Err();
// A message on standard error after everything printed before it on standard output.
void Warn(std::string_view text);

// Tests send the two outputs elsewhere; nullptr puts back the file descriptor.
void RedirectOutput(TByteSink* out, TByteSink* err);
